/*
 * Tests the scalar helpers: lerp and smoothLerp interpolation, and clamp01 and clamp, which change
 * their argument in place and return a reference to it. It also covers the single-precision
 * wrappers around the standard math functions and truncateToInt's saturation at the int limits.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "math/scalar.h"

TEST(Scalar, LerpExtrapolatesOutsideUnitRange) {
    const struct {
        float a, b, t, expected;
    } cases[] = {
        {2, 4, 0.5f, 3},
        {2, 4, 1.5f, 5},
        {2, 4, -1, 0},
        {4, 2, 0.25f, 3.5f},
    };
    // The results follow a + (b - a) * t with no clamping: t = 1.5 gives 2 + 2 * 1.5 = 5, and t =
    // -1 gives 0.
    for (const auto& c : cases) EXPECT_EQ(lerp(c.a, c.b, c.t), c.expected) << c.t;
}

TEST(Scalar, SmoothLerpEasesInAndOut) {
    EXPECT_EQ(smoothLerp(0, 1, 0.5f), 0.5f);
    EXPECT_EQ(smoothLerp(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(smoothLerp(2, 4, 0), 2.0f);
    EXPECT_EQ(smoothLerp(2, 4, 1), 4.0f);
}

TEST(Scalar, Clamp01ChangesItsArgument) {
    const struct { float in, out; } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}};
    for (const auto& c : cases) {
        float x = c.in;
        float& result = clamp01(x);
        // The returned reference is the argument itself, not a copy.
        EXPECT_EQ(&result, &x);
        EXPECT_EQ(x, c.out) << c.in;
    }
    float nan = NAN;
    // NaN fails both comparisons and passes through unchanged.
    EXPECT_TRUE(std::isnan(clamp01(nan)));
}

TEST(Scalar, ClampTestsLowerBoundFirst) {
    const struct {
        float x, lo, hi, out;
    } cases[] = {
        {5, 0, 3, 3},
        {-1, 0, 3, 0},
        {2, 0, 3, 2},
        {0, 0, 3, 0},
        {3, 0, 3, 3},
        // lo above hi: the upper test runs last and wins.
        {1, 4, 2, 2},
        {9, 4, 2, 2},
    };
    for (const auto& c : cases) {
        float x = c.x;
        // With lo 4 and hi 2, x = 1 is raised to 4 and then lowered to 2.
        float& result = clamp(x, c.lo, c.hi);
        EXPECT_EQ(&result, &x);
        EXPECT_EQ(x, c.out) << c.x << " in [" << c.lo << ", " << c.hi << "]";
    }
    float nan = NAN;
    EXPECT_TRUE(std::isnan(clamp(nan, 0, 1)));
}

TEST(Scalar, SinglePrecisionLibraryFunctions) {
    EXPECT_EQ(mathSin(0.5f), std::sin(0.5f));
    EXPECT_EQ(mathCos(0.5f), std::cos(0.5f));
    EXPECT_EQ(mathSqrt(2.0f), std::sqrt(2.0f));
    EXPECT_TRUE(std::isnan(mathSqrt(-1.0f)));
    EXPECT_EQ(mathAbs(-2.5f), 2.5f);
    EXPECT_FALSE(std::signbit(mathAbs(-0.0f)));
    EXPECT_EQ(mathFloor(-1.5f), -2.0f);
    EXPECT_EQ(mathFloor(1.5f), 1.0f);
    EXPECT_EQ(mathPow(2.0f, 10.0f), 1024.0f);
    // The float power matches the double result rounded to float.
    EXPECT_EQ(mathPow(3.0f, 0.5f), static_cast<float>(std::pow(3.0, 0.5)));
}

TEST(Scalar, TruncateToIntSaturates) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {3e9, INT_MAX},
        {-3e9, INT_MIN},
        {2147483647.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {NAN, 0},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
    };
    // Values truncate toward zero, saturate at the int limits, and NaN gives 0; 2147483647.0 is
    // exactly INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(truncateToInt(c.in), c.out) << c.in;
}
