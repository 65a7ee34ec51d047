// Comparisons of the math value types within single-precision rounding.
#pragma once

#include <gtest/gtest.h>

#include "math/matrix3.h"
#include "math/quaternion.h"
#include "math/vector3.h"

// This is the default absolute tolerance per component, about 84 float steps at magnitude 1.
constexpr float kTolerance = 1e-5f;

// There is one expectation per component, so a failure names the component that differs.
inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
inline void expectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    // The sign of the four-dimensional dot product is negative when the two lie in opposite
    // hemispheres; actual = -expected gives -1 and is flipped before the comparison.
    const float sign =
        (actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z) < 0.0f ? -1.0f
                                                                                                               : 1.0f;
    expectNear(actual * sign, expected);
}

// The matrices are compared element by element, and the failure message carries the row and
// column.
inline void expectNear(const Matrix3& actual, const Matrix3& expected, float tolerance = kTolerance) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[r][c], expected[r][c], tolerance) << "at [" << r << "][" << c << "]";
}
