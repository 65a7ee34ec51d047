// Written modules played by two independent readers, libopenmpt and xmp: both
// must agree on how long a song lasts (speed, tempo, orders and the flow
// effects) and on the pitch of its samples (8/16-bit data, loops, C-5 speed,
// notes).
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "itwriter.h"

namespace {

using namespace itwriter;

// The mixing rate for both readers. It doubles as a C-5 speed, so a 100-frame period sounds at
// 44100 / 100 = 441 Hz.
constexpr int RATE = 44100;

// The mixer writes mono floats, and read returns 0 only at the song's end. The output length
// divided by RATE is therefore the played duration.
std::vector<float> renderWithLibopenmpt(const Module& m) {
    openmpt::module mod(writeModule(m));
    mod.ctl_set_text("play.at_end", "stop");  // no fade-out tail after the song
    std::vector<float> out;
    float buffer[1024];
    while (size_t n = mod.read(RATE, 1024, buffer)) out.insert(out.end(), buffer, buffer + n);
    return out;
}

// xmp as a separate process, mixing to raw 16-bit mono on its stdout.
std::vector<float> renderWithXmp(const Module& m) {
    // mkstemps replaces the six X characters and keeps the 3-character ".it" suffix, so the file
    // still ends in .it.
    char path[] = "/tmp/itwriter-test-XXXXXX.it";
    const int fd = mkstemps(path, 3);
    if (fd < 0)
        ADD_FAILURE() << "cannot create a temporary file";
    close(fd);
    saveModule(m, path);
    // The path is single-quoted for the shell, and xmp's stderr is discarded so that only PCM data
    // reaches the pipe.
    const std::string command =
        std::string("xmp --norc --nocmd -q -m -f ") + std::to_string(RATE) + " -c '" + path + "' 2>/dev/null";
    std::vector<float> out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        int16_t buffer[1024];
        // Each 16-bit sample is divided by 32768, which puts both readers' output on the same
        // -1..1 scale.
        while (size_t n = fread(buffer, sizeof(int16_t), 1024, pipe))
            for (size_t i = 0; i < n; ++i) out.push_back(buffer[i] / 32768.0f);
        // A nonzero exit status from xmp fails the test, even if some audio was read.
        EXPECT_EQ(pclose(pipe), 0) << "xmp refused the module (is xmp installed?)";
    }
    unlink(path);
    return out;
}

using Renderer = std::function<std::vector<float>(const Module&)>;
// Both playback tests loop over this table, so every case is checked against each reader in turn.
const std::pair<const char*, Renderer> READERS[] = {
    {"libopenmpt", renderWithLibopenmpt},
    {"xmp", renderWithXmp},
};

// Rising crossings of a Schmitt trigger at a tenth of the peak, so that the
// ringing an interpolating mixer adds at a sawtooth's edge does not count.
double frequencyOf(const std::vector<float>& s, size_t from, size_t to) {
    // A rise counts only after the signal has dropped below -threshold. The result is (rises - 1)
    // periods over the frames between the first and last rise. At 441 Hz with 100-frame periods,
    // the 0.1–0.9 s window gives about 353 rises 35200 frames apart: 352 × 44100 / 35200 = 441.
    // Fewer than two rises give 0.
    float peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(s[i]));
    const float threshold = peak * 0.1f;
    int rises = 0;
    bool high = s[from] > 0;
    size_t first = 0, last = 0;
    for (size_t i = from; i < to; ++i) {
        if (!high && s[i] > threshold) {
            high = true;
            if (rises++ == 0)
                first = i;
            last = i;
        } else if (high && s[i] < -threshold) {
            high = false;
        }
    }
    return rises < 2 ? 0.0 : (rises - 1) * double(RATE) / double(last - first);
}

// A single 8-row pattern at the default speed 6 and tempo 125 plays for 8 × 0.12 = 0.96 s. That is
// why the tests require more than 0.9 s of output.
Module oneNoteModule(Sample sample, uint8_t playedNote) {
    Module m;
    m.channels = 1;
    m.samples.push_back(std::move(sample));
    m.patterns.emplace_back(8, 1);
    m.patterns[0].at(0, 0) = Cell::play(playedNote, 1, vol::set(64));
    m.orders = {0};
    return m;
}

// One full sine period over `frames` samples, with an amplitude of 16000.
std::vector<int16_t> sine16(int frames) {
    std::vector<int16_t> v(frames);
    for (int i = 0; i < frames; ++i) v[i] = int16_t(std::lround(16000 * std::sin(2 * M_PI * i / frames)));
    return v;
}

// An amplitude of 100 keeps the values inside int8_t.
std::vector<int8_t> sine8(int frames) {
    std::vector<int8_t> v(frames);
    for (int i = 0; i < frames; ++i) v[i] = int8_t(std::lround(100 * std::sin(2 * M_PI * i / frames)));
    return v;
}

// A linear ramp from -16000 to exactly +16000 at the last frame. Dividing by frames - 1 needs
// frames of at least 2.
std::vector<int16_t> ramp16(int frames) {
    std::vector<int16_t> v(frames);
    for (int i = 0; i < frames; ++i) v[i] = int16_t(-16000 + 32000 * i / (frames - 1));
    return v;
}

// The loop covers the whole sample, so a one-period sample repeats for as long as the note plays.
Sample looped(Sample s, LoopMode mode) {
    s.loop = {mode, 0, s.length()};
    return s;
}

// Channel 0 holds a looping note, so the sound never ends before the song does, and channel 1
// carries the flow effects. For example, tempo 250 halves the row time to 6 × 2.5 / 250 = 0.06 s.
// A break at row 3 plays 4 rows per order. A jump at row 7 to order 2 plays 8 rows and then
// pattern 2's 4 rows, and pattern 1's 64 rows are never reached.
TEST(ItWriterPlayback, ReadersAgreeOnTheSongLength) {
    struct Case {
        const char* name;
        double seconds;
        std::function<void(Module&)> shape;
    };
    // One row lasts speed * 2.5 / tempo seconds: 0.12 s at speed 6, tempo 125.
    const Case cases[] = {
        {"header speed and tempo", 16 * 0.12, [](Module&) {}},
        {"header speed 3, tempo 150", 16 * 3 * 2.5 / 150,
         [](Module& m) {
             m.speed = 3;
             m.tempo = 150;
         }},
        {"set speed", 16 * 0.06, [](Module& m) { m.patterns[0].at(0, 1) = Cell::fx(FX_SET_SPEED, 3); }},
        {"set tempo", 16 * 0.06, [](Module& m) { m.patterns[0].at(0, 1) = Cell::fx(FX_SET_TEMPO, 250); }},
        {"pattern break", 2 * 4 * 0.12,
         [](Module& m) {
             m.patterns[0].at(3, 1) = Cell::fx(FX_PATTERN_BREAK, 0);
             m.orders = {0, 0};
         }},
        {"skipped order", (16 + 4) * 0.12,
         [](Module& m) {
             m.patterns.emplace_back(4, 2);
             m.orders = {0, ORDER_SKIP, 1};
         }},
        {"position jump", (8 + 4) * 0.12,
         [](Module& m) {
             m.patterns[0].at(7, 1) = Cell::fx(FX_POSITION_JUMP, 2);
             m.patterns.emplace_back(64, 2);
             m.patterns.emplace_back(4, 2);
             m.orders = {0, 1, 2};
         }},
    };
    for (const Case& c : cases) {
        Module m = oneNoteModule(looped(Sample::pcm16("s", sine16(100), RATE), LoopMode::Forward), note(C, 5));
        m.channels = 2;
        // This replaces oneNoteModule's 8-row, 1-channel pattern with 16 rows and 2 channels, to
        // match m.channels.
        m.patterns[0] = Pattern(16, 2);
        m.patterns[0].at(0, 0) = Cell::play(note(C, 5), 1);
        c.shape(m);
        // libopenmpt's computed duration must match to 1e-6. The rendered lengths are allowed 0.01
        // s, which is 441 frames.
        EXPECT_NEAR(openmpt::module(writeModule(m)).get_duration_seconds(), c.seconds, 1e-6) << c.name;
        for (const auto& [reader, render] : READERS)
            EXPECT_NEAR(render(m).size() / double(RATE), c.seconds, 0.01) << c.name << " as played by " << reader;
    }
}

// Worked numbers: 44100 / 100 = 441 Hz. 50 frames at 22050 also give 441 Hz, and C-6 doubles that
// to 882 Hz. 500 frames at 220500 give 441 Hz. Ping-pong plays forward and then backward, so the
// period doubles to 220.5 Hz.
TEST(ItWriterPlayback, ReadersPlaySamplesAtTheirPitch) {
    struct Case {
        const char* name;
        Sample sample;
        uint8_t note;
        double hz;
    };
    // A one-period sample of N frames at C-5 speed R sounds at R / N Hz.
    const Case cases[] = {
        {"16-bit sine, forward loop", looped(Sample::pcm16("s", sine16(100), RATE), LoopMode::Forward), note(C, 5),
         441.0},
        {"8-bit sine an octave up", looped(Sample::pcm8("s", sine8(50), RATE / 2), LoopMode::Forward), note(C, 6),
         882.0},
        // Long enough that the readers' one-frame difference at the ping-pong
        // turn stays well inside the tolerance.
        {"16-bit ramp, forward loop (sawtooth)", looped(Sample::pcm16("s", ramp16(500), 220500), LoopMode::Forward),
         note(C, 5), 441.0},
        {"16-bit ramp, ping-pong loop (triangle, twice as long)",
         looped(Sample::pcm16("s", ramp16(500), 220500), LoopMode::PingPong), note(C, 5), 220.5},
    };
    for (const Case& c : cases) {
        const Module m = oneNoteModule(c.sample, c.note);
        for (const auto& [reader, render] : READERS) {
            const std::vector<float> out = render(m);
            // At least 0.9 s must be rendered so that the 0.1–0.9 s window exists; this skips the
            // note's onset and the song's end.
            ASSERT_GT(out.size(), size_t(RATE * 0.9)) << c.name << ", " << reader;
            EXPECT_NEAR(frequencyOf(out, RATE / 10, RATE * 9 / 10), c.hz, c.hz * 0.01)
                << c.name << " as played by " << reader;
        }
    }
}

// Returns 0 for an empty vector instead of dividing by zero.
float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / s.size()));
}

// Song global volume 32 out of 128 and sample global volume 16 out of 64 are each a quarter, so
// both outputs should have a quarter of the reference RMS. Only libopenmpt is used here.
TEST(ItWriterPlayback, GlobalAndSampleVolumesScaleTheOutput) {
    const Module loud = oneNoteModule(looped(Sample::pcm16("s", sine16(100), RATE), LoopMode::Forward), note(C, 5));
    Module quieterSong = loud;
    quieterSong.globalVolume = 32;
    Module quieterSample = loud;
    quieterSample.samples[0].globalVolume = 16;
    const float reference = rms(renderWithLibopenmpt(loud));
    ASSERT_GT(reference, 0.01f);
    EXPECT_NEAR(rms(renderWithLibopenmpt(quieterSong)) / reference, 0.25, 0.01);
    EXPECT_NEAR(rms(renderWithLibopenmpt(quieterSample)) / reference, 0.25, 0.01);
}

// The cut on row 4 falls at 0.48 s. The windows at 0.1–0.4 s and 0.5–0.9 s lie on either side of
// it, and without the cut the forward loop would keep sounding in the second window.
TEST(ItWriterPlayback, NoteCutSilencesALoopingSample) {
    Module m = oneNoteModule(looped(Sample::pcm16("s", sine16(100), RATE), LoopMode::Forward), note(C, 5));
    m.patterns[0].at(4, 0) = Cell::play(NOTE_CUT, 0);
    for (const auto& [reader, render] : READERS) {
        const std::vector<float> out = render(m);
        ASSERT_GT(out.size(), size_t(RATE * 0.9)) << reader;
        const std::vector<float> before(out.begin() + RATE / 10, out.begin() + RATE * 4 / 10);
        const std::vector<float> after(out.begin() + RATE * 5 / 10, out.begin() + RATE * 9 / 10);
        EXPECT_GT(rms(before), 0.05f) << reader;
        EXPECT_LT(rms(after), 0.001f) << reader;
    }
}

}  // namespace
