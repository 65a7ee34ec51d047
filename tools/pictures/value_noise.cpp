/*
 * Computes value noise by hashing each integer lattice point, together with its octave, to a value
 * in [0, 1], then blending the four corners around a point with a quintic fade. fractal runs every
 * octave itself, doubling the coordinates and the periods each time, and at is a single octave of
 * it.
 */
#include "value_noise.h"

#include <cmath>

namespace pictures {

namespace {

int wrap(int v, int period) {
    if (period <= 0)
        return v;
    // The extra step maps negative cells into [0, period): -1 with period 3 gives m = -1, then 2.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float ValueNoise::lattice(int x, int y, int octave) const {
    uint32_t h = seed_ * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u ^
                 static_cast<uint32_t>(octave) * 0x165667B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits divided by their maximum give values from 0 to 1 inclusive.
    return static_cast<float>(h & 0xFFFFFFu) * (1.0f / 16777215.0f);
}

float ValueNoise::at(float x, float y, int periodX, int periodY) const {
    return fractal(x, y, 1, 0.5f, periodX, periodY);
}

float ValueNoise::fractal(float x, float y, int octaves, float gain, int periodX, int periodY) const {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = fade(x - fx), ty = fade(y - fy);
        const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
        const int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
        const float top = lattice(x0, y0, o) + (lattice(x1, y0, o) - lattice(x0, y0, o)) * tx;
        const float bottom = lattice(x0, y1, o) + (lattice(x1, y1, o) - lattice(x0, y1, o)) * tx;
        sum += (top + (bottom - top) * ty) * weight;
        total += weight;
        weight *= gain;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
    }
    // Dividing by the summed weights brings the result back into [0, 1]: with gain 0.5 and three
    // octaves, total is 1.75.
    return sum / total;
}

}  // namespace pictures
