// The arithmetic of System's random draws. Each draw is a function of one
// sample n in 0..RANDOM_SAMPLE_MAX, kept apart from the generator so that the
// ends of the range can be checked directly.
#pragma once

#include <cstdlib>

#include "math/scalar.h"

namespace Ostrel {

constexpr int RANDOM_SAMPLE_MAX = 32767;

// Scales a raw rand() value onto 0..RANDOM_SAMPLE_MAX. glibc's RAND_MAX is
// 2^31 - 1; the draws were designed around a 15-bit generator.
inline int randomSample(int raw) {
    return static_cast<int>(static_cast<long long>(raw) * (RANDOM_SAMPLE_MAX + 1LL) / (RAND_MAX + 1LL));
}

// 0..limit-1 for a positive limit: dividing by 32768 never reaches the bound.
// The product is taken in 64 bits so that limits above 65536 cannot overflow.
inline int drawInt(int n, int limit) {
    return static_cast<int>(static_cast<long long>(n) * limit / (RANDOM_SAMPLE_MAX + 1LL));
}

// low..high-1 for low < high, in single precision.
inline int drawInt(int n, int low, int high) {
    const float span = static_cast<float>(static_cast<long long>(high) - low);
    return truncateToInt(static_cast<float>(low) + (static_cast<float>(n) / 32768.0f) * span);
}

// The float and double draws divide by 32767 and so reach their upper end.
inline float drawFloat(int n, float scale) { return (static_cast<float>(n) / 32767.0f) * scale; }

inline float drawFloat(int n, float low, float high) { return low + (high - low) * (static_cast<float>(n) / 32767.0f); }

inline double drawDouble(int n, double scale) { return (n / 32767.0) * scale; }

inline double drawDouble(int n, double low, double high) { return low + (high - low) * (n / 32767.0); }

}  // namespace Ostrel
