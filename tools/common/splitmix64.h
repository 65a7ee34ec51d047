// The generators' only source of chance: a seeded SplitMix64 stream, so that
// every build writes the same bytes (no clock, no rand()). Each generator turns
// its 64-bit words into the kinds of numbers it draws.
#pragma once

#include <cstdint>

class SplitMix64 {
public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_;
};
