// The stand-in demo's music and picture, shared by the stand-in and the
// tests that check it: a song of known tempo whose orders alternate between a
// loud sine (even orders) and silence (odd orders), so that every order
// change is a sharp edge in the sound.
#pragma once

#include <cmath>
#include <string>

#include "itwriter.h"

namespace standin_song {

constexpr const char* FILE_NAME = "standin.it";
constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;
constexpr int ORDERS = 5;
constexpr int ROWS = 8;
constexpr int SPEED = 3;
// Rows of 3 x 2.5 / 137 s: an order is 0.438 s, no whole number of frames
// at any of the rates the tests use.
constexpr int TEMPO = 137;

inline double orderSeconds() { return ROWS * SPEED * 2.5 / TEMPO; }

inline itwriter::Module module() {
    using namespace itwriter;
    constexpr int PERIOD = 64;
    std::vector<int16_t> wave(PERIOD);
    for (int i = 0; i < PERIOD; ++i) {
        wave[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(30000 * std::sin(2 * M_PI * i / PERIOD)));
    }
    Module m;
    m.name = "stand-in";
    m.channels = 1;
    m.mixVolume = 128;
    m.speed = SPEED;
    m.tempo = TEMPO;
    m.samples.push_back(Sample::pcm16("sine", wave, 44100 * 16 / 512 * PERIOD));
    m.samples[0].loop = {LoopMode::Forward, 0, PERIOD};
    for (int o = 0; o < ORDERS; ++o) {
        Pattern p(ROWS, 1);
        p.at(0, 0) = o % 2 == 0 ? Cell::play(note(C, 5), 1, vol::set(64)) : Cell::play(NOTE_CUT, 0);
        m.patterns.push_back(p);
        m.orders.push_back(static_cast<uint8_t>(o));
    }
    return m;
}

}  // namespace standin_song
