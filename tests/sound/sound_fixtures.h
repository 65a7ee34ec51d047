// Fixtures for the sound tests, all generated on the fly: tracker modules
// written with itwriter and sound files written with libsndfile, in a
// temporary directory that is removed afterwards.
#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "itwriter.h"

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/ostrel-sound-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A module whose output is a sine of about full scale at `hz` (a multiple of
// rate / 64): two centred channels in unison at full mix volume. `orders`
// plays `rows` rows each at the given speed and tempo.
struct SineSong {
    double hz = 44100.0 * 16 / 512;
    int orders = 1;
    int rows = 32;
    uint8_t speed = 6;
    uint8_t tempo = 125;
};

inline itwriter::Module sineModule(const SineSong& song) {
    using namespace itwriter;
    constexpr int PERIOD = 64;
    std::vector<int16_t> wave(PERIOD);
    for (int i = 0; i < PERIOD; ++i)
        wave[i] = static_cast<int16_t>(std::lround(32767 * std::sin(2 * M_PI * i / PERIOD)));
    Module m;
    m.name = "sine";
    m.channels = 2;
    m.mixVolume = 126;  // two centred channels at 128 would peak just above 1
    m.speed = song.speed;
    m.tempo = song.tempo;
    m.samples.push_back(Sample::pcm16("sine", wave, static_cast<uint32_t>(song.hz * PERIOD)));
    m.samples[0].loop = {LoopMode::Forward, 0, PERIOD};
    for (int o = 0; o < song.orders; ++o) {
        Pattern p(song.rows, 2);
        if (o == 0) {
            p.at(0, 0) = Cell::play(note(C, 5), 1, vol::set(64));
            p.at(0, 1) = Cell::play(note(C, 5), 1, vol::set(64));
        }
        m.patterns.push_back(p);
        m.orders.push_back(static_cast<uint8_t>(o));
    }
    return m;
}

inline std::string saveSine(const TempDir& dir, const std::string& name, const SineSong& song = {}) {
    const std::string path = dir.file(name);
    itwriter::saveModule(sineModule(song), path);
    return path;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A sine sound file of `seconds` at `hz`, amplitude `amplitude`, in the given
// libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...).
inline std::string saveSoundFile(const TempDir& dir, const std::string& name, int format, int rate, int channels,
                                 double seconds, double hz, double amplitude = 0.5) {
    const std::string path = dir.file(name);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> data(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[i * channels + c] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / rate));
    if (f) {
        sf_writef_float(f, data.data(), static_cast<sf_count_t>(frames));
        sf_close(f);
    }
    return path;
}

inline double rms(const float* stereo, size_t frames, int channel) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return frames ? std::sqrt(sum / frames) : 0.0;
}
