// What the demo's audio costs per video frame: decoding a dense 8-channel
// module (a note on every channel on every row, with vibrato, arpeggio and
// volume slides) plus the 512-value spectrum the frame reads. Offline output,
// so the numbers are the rendering itself, without a device's pacing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "itwriter.h"
#include "sound/mixer_layer.h"

namespace {

constexpr int RATE = 44100;
constexpr size_t FRAME_SAMPLES = RATE / 60;  // one video frame at 60 Hz

itwriter::Module denseModule() {
    using namespace itwriter;
    Module m;
    m.name = "dense";
    m.channels = 8;
    m.speed = 3;
    m.tempo = 140;
    // Four waveforms, each one period of 256 frames, plus a noise burst.
    for (int w = 0; w < 4; ++w) {
        std::vector<int16_t> wave(256);
        for (int i = 0; i < 256; ++i) {
            const double t = i / 256.0;
            const double v = w == 0   ? std::sin(2 * M_PI * t)
                             : w == 1 ? (t < 0.5 ? 1 : -1)
                             : w == 2 ? 2 * t - 1
                                      : 1 - 4 * std::fabs(t - 0.5);
            wave[i] = static_cast<int16_t>(v * 12000);
        }
        m.samples.push_back(Sample::pcm16("wave", wave, 256 * 262));
        m.samples.back().loop = {LoopMode::Forward, 0, 256};
    }
    std::vector<int8_t> noise(8000);
    unsigned seed = 1;
    for (int8_t& v : noise) {
        seed = seed * 1103515245 + 12345;
        v = static_cast<int8_t>((seed >> 16) & 0xFF);
    }
    m.samples.push_back(Sample::pcm8("noise", noise, 22050));

    const uint8_t effects[][2] = {
        {FX_VIBRATO, 0x46}, {FX_ARPEGGIO, 0x37}, {FX_VOLUME_SLIDE, 0x02}, {FX_PORTA_UP, 0x04}, {FX_NONE, 0}};
    for (int p = 0; p < 4; ++p) {
        Pattern pattern(64, 8);
        for (int row = 0; row < 64; ++row) {
            for (int ch = 0; ch < 8; ++ch) {
                Cell& c = pattern.at(row, ch);
                c.note = static_cast<uint8_t>(36 + (row * 7 + ch * 5 + p * 3) % 36);
                c.instrument = static_cast<uint8_t>(1 + (ch + row) % 5);
                c.volume = vol::set(40 + (row + ch) % 24);
                c.effect = effects[(row + ch) % 5][0];
                c.param = effects[(row + ch) % 5][1];
            }
        }
        m.patterns.push_back(pattern);
        m.orders.push_back(static_cast<uint8_t>(p));
    }
    return m;
}

class DenseMusic {
public:
    DenseMusic() {
        char path[] = "/tmp/ostrel-bench-XXXXXX.it";
        const int fd = mkstemps(path, 3);
        if (fd >= 0)
            close(fd);
        path_ = path;
        itwriter::saveModule(denseModule(), path_);
        layer.init(-1, RATE, 0);
        music = layer.musicLoad(path_.c_str(), AUDIO_RAMP_SOFT | AUDIO_LOOP);
        layer.channelPlay(music, true);
    }
    ~DenseMusic() { std::remove(path_.c_str()); }

    MixerLayer layer{MixerLayer::Output::Offline};
    AudioHandle music = 0;

private:
    std::string path_;
};

bool ready(benchmark::State& state, const DenseMusic& dense) {
    if (dense.music == 0)
        state.SkipWithError("the generated module did not load");
    return dense.music != 0;
}

// Seconds of audio rendered per second of CPU: how many times faster than
// real time.
void reportRealTime(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(double(FRAME_SAMPLES) / RATE, benchmark::Counter::kIsIterationInvariantRate);
}

// One video frame of audio decoded and mixed.
void BM_DecodeFrame(benchmark::State& state) {
    DenseMusic dense;
    if (!ready(state, dense))
        return;
    std::vector<float> out(2 * FRAME_SAMPLES);
    for (auto _ : state) benchmark::DoNotOptimize(dense.layer.advance(FRAME_SAMPLES, out.data()));
    reportRealTime(state);
}
BENCHMARK(BM_DecodeFrame);

// The spectrum alone, for each FFT size the Sound module asks for.
void BM_Spectrum(benchmark::State& state) {
    DenseMusic dense;
    if (!ready(state, dense))
        return;
    dense.layer.advance(RATE / 2, nullptr);
    std::vector<float> spectrum(4096);
    const uint32_t request = AUDIO_DATA_FFT512 + static_cast<uint32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(dense.layer.channelGetData(dense.music, spectrum.data(), request));
}
BENCHMARK(BM_Spectrum)->DenseRange(0, 4)->ArgName("request");

// What the demo pays each frame: a frame of audio plus the 512-value spectrum.
void BM_DecodeFramePlusSpectrum(benchmark::State& state) {
    DenseMusic dense;
    if (!ready(state, dense))
        return;
    std::vector<float> out(2 * FRAME_SAMPLES);
    std::vector<float> spectrum(4096);
    for (auto _ : state) {
        dense.layer.advance(FRAME_SAMPLES, out.data());
        benchmark::DoNotOptimize(dense.layer.channelGetData(dense.music, spectrum.data(), AUDIO_DATA_FFT1024));
    }
    reportRealTime(state);
}
BENCHMARK(BM_DecodeFramePlusSpectrum);

}  // namespace

BENCHMARK_MAIN();
