// make_example_song OUTPUT_DIR
// Writes example-song.it, the looping eight-second groove the first effect
// plays: a kick on every beat, hats between, a bass line and a chord under it,
// so the spectrum moves from the lowest bars to the highest. Every sample is
// synthesised here; two runs write the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "itwriter.h"

namespace {

constexpr double RATE = 44100.0;
constexpr double PI = 3.14159265358979323846;

std::vector<int16_t> render(int frames, double (*wave)(int)) {
    std::vector<int16_t> out(frames);
    for (int i = 0; i < frames; ++i) {
        out[i] = static_cast<int16_t>(std::lround(24000.0 * wave(i)));
    }
    return out;
}

// A sine falling from 150 to 45 Hz, dying away in a third of a second.
double kick(int i) {
    const double t = i / RATE;
    const double phase = 2 * PI * (45.0 * t + 105.0 * 0.04 * (1 - std::exp(-t / 0.04)));
    return std::sin(phase) * std::exp(-t / 0.09);
}

// Noise from a fixed linear congruential sequence, a few milliseconds long.
double hat(int i) {
    static uint32_t state = 12345;
    state = state * 1664525u + 1013904223u;
    return ((state >> 16) / 32768.0 - 1.0) * std::exp(-i / RATE / 0.012);
}

// One cycle of 100 frames each; played at C-5 they sound at 261.6 Hz.
constexpr int CYCLE = 100;
double saw(int i) { return 1.0 - 2.0 * i / CYCLE; }
double soft(int i) { return 0.6 * std::sin(2 * PI * i / CYCLE) + 0.2 * std::sin(6 * PI * i / CYCLE); }

itwriter::Sample looped(const char* name, double (*wave)(int)) {
    auto sample = itwriter::Sample::pcm16(name, render(CYCLE, wave), static_cast<uint32_t>(CYCLE * 261.63));
    sample.loop = {itwriter::LoopMode::Forward, 0, CYCLE};
    return sample;
}

itwriter::Module composeGroove() {
    using itwriter::Cell;
    using itwriter::note;
    itwriter::Module song;
    song.name = "example groove";
    song.channels = 6;
    song.speed = 6;
    song.tempo = 125;
    song.mixVolume = 80;
    song.samples = {itwriter::Sample::pcm16("kick", render(int(0.35 * RATE), kick), 44100),
                    itwriter::Sample::pcm16("hat", render(int(0.06 * RATE), hat), 44100), looped("bass", saw),
                    looped("chord", soft)};
    // A minor, F, C, G: one bar of sixteen rows each, roots and chord tones.
    const itwriter::NoteName roots[4] = {itwriter::A, itwriter::F, itwriter::C, itwriter::G};
    const int chords[4][3] = {{9, 12, 16}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}};
    itwriter::Pattern bars(64, song.channels);
    for (int row = 0; row < 64; ++row) {
        const int bar = row / 16;
        if (row % 4 == 0) {
            bars.at(row, 0) = Cell::play(note(itwriter::C, 5), 1, itwriter::vol::set(64));
        }
        if (row % 4 == 2) {
            bars.at(row, 1) = Cell::play(note(itwriter::C, 5), 2, itwriter::vol::set(40));
        }
        if (row % 2 == 0) {
            bars.at(row, 2) = Cell::play(note(roots[bar], 3), 3, itwriter::vol::set(row % 4 ? 30 : 44));
        }
        if (row % 16 == 0) {
            for (int voice = 0; voice < 3; ++voice) {
                bars.at(row, 3 + voice) = Cell::play(uint8_t(48 + chords[bar][voice]), 4, itwriter::vol::set(22));
            }
        }
    }
    song.patterns = {bars};
    song.orders = {0};
    return song;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        itwriter::saveModule(composeGroove(), std::string(argv[1]) + "/example-song.it");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
