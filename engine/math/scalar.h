// Scalar functions on single-precision floats. The scenes call these many times
// per frame, and the vector and matrix types use them so that every result is
// rounded to a float the same way wherever it is computed.
#pragma once

#include <cmath>

inline float mathSin(float angle) { return std::sin(angle); }
inline float mathCos(float angle) { return std::cos(angle); }
inline float mathSqrt(float x) { return std::sqrt(x); }
inline float mathAbs(float x) { return std::fabs(x); }
inline float mathPow(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
inline float mathFloor(float x) { return std::floor(x); }

// t is deliberately not clamped: animations extrapolate past their key values.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Both bounds include equality and the upper test runs last, so a NaN passes
// through and clamp with lo above hi leaves x at hi.
inline float& clamp01(float& x) {
    if (x <= 0.0f)
        x = 0.0f;
    if (x >= 1.0f)
        x = 1.0f;
    return x;
}

inline float& clamp(float& x, float lo, float hi) {
    if (lo >= x)
        x = lo;
    if (x >= hi)
        x = hi;
    return x;
}

inline float smoothLerp(float a, float b, float t) { return a + (b - a) * t * t * (3.0f - 2.0f * t); }

// Float to int, truncated toward zero. Values outside the int range saturate
// and NaN gives 0, where a plain cast would be undefined.
int truncateToInt(double x);

#include "math/noise.h"
