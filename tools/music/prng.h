// The synthesiser's only source of chance: a seeded SplitMix64 stream, so that
// every build writes the same bytes (no clock, no rand()).
#pragma once

#include <cstdint>

namespace music {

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
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

  // Uniform in [-1, 1): white noise.
  double bipolar() { return 2.0 * unit() - 1.0; }

 private:
  uint64_t state_;
};

}  // namespace music
