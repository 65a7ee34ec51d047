// The generators' only source of chance: a seeded SplitMix64 stream, so that
// every build paints the same bytes (no clock, no rand()).
#pragma once

#include <cstdint>

namespace pictures {

class Prng {
 public:
  explicit Prng(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

  // Uniform in [0, n) for n > 0.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

}  // namespace pictures
