// The synthesiser's random numbers, drawn from the generators' seeded stream.
#pragma once

#include "splitmix64.h"

namespace music {

class Prng : public SplitMix64 {
public:
    using SplitMix64::SplitMix64;

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

    // Uniform in [-1, 1): white noise.
    double bipolar() { return 2.0 * unit() - 1.0; }
};

}  // namespace music
