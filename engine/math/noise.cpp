#include "math/noise.h"

#include <cstdint>

#include "math/scalar.h"

// The hash depends on 32-bit wrap-around, which only unsigned arithmetic
// defines; the bits are those of the signed computation.
float hashNoise(int n) {
    std::uint32_t u = static_cast<std::uint32_t>(n);
    u ^= u << 13;
    const std::uint32_t m = u * (u * u * 15731u + 789221u) + 1376312589u;
    return static_cast<float>(static_cast<double>(m & 0x7FFFFFFFu) / 2147483648.0);
}

float valueNoise(float x, float y, int stride, int count, int seed, double zoom) {
    // Every one of the count passes samples the same cell, so one pass gives the value.
    if (count <= 0)
        return 0.0f;

    const float inv = 1.0f / static_cast<float>(zoom);
    const int ix = truncateToInt(inv * x);
    const int iy = truncateToInt(inv * y);
    const int step = truncateToInt(inv * static_cast<float>(stride));
    const float fx = inv * x - static_cast<float>(ix);
    const float fy = inv * y - static_cast<float>(iy);

    // Lattice indices wrap like the hash itself rather than overflowing.
    const auto at = [](std::uint32_t u) { return hashNoise(static_cast<int>(u)); };
    const std::uint32_t n = static_cast<std::uint32_t>(ix) +
                            static_cast<std::uint32_t>(iy) * static_cast<std::uint32_t>(step) +
                            static_cast<std::uint32_t>(seed);
    const std::uint32_t below = n + static_cast<std::uint32_t>(step);
    const float top = smoothLerp(at(n), at(n + 1u), fx);
    const float bottom = smoothLerp(at(below), at(below + 1u), fx);
    return smoothLerp(top, bottom, fy) * 120.0f;
}
