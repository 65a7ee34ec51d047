// Value noise on an integer lattice, optionally periodic so that pictures
// drawn with repeat wrap (clouds, the sky band) tile without a seam.
#pragma once

#include <cstdint>

namespace pictures {

class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}

    // Smoothly interpolated lattice values in [0, 1]. A period of 0 means no
    // wrap; otherwise the lattice repeats every `periodX` / `periodY` cells.
    float at(float x, float y, int periodX = 0, int periodY = 0) const;

    // Sum of `octaves` layers, each of twice the frequency and `gain` times the
    // weight of the one before, normalised back into [0, 1]. Periods double with
    // the frequency, so a tileable base stays tileable.
    float fractal(float x, float y, int octaves, float gain = 0.5f, int periodX = 0, int periodY = 0) const;

private:
    float lattice(int x, int y, int octave) const;

    uint32_t seed_;
};

}  // namespace pictures
