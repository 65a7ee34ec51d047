// The painters' random numbers, drawn from the generators' seeded stream.
#pragma once

#include "splitmix64.h"

namespace pictures {

class Prng : public SplitMix64 {
public:
    using SplitMix64::SplitMix64;

    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

    // Uniform in [0, n) for n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

}  // namespace pictures
