// Matrix4: sixteen floats, m[r][c] at 4*r + c. The type fixes the storage, not
// a convention: OpenGL and the physics layer read the floats in storage order
// as four columns, so the group m[r] is their column r.
#pragma once

#include "math/matrix3.h"

class Matrix4 {
public:
    float m[4][4];

    static const Matrix4 ZERO;
    static const Matrix4 IDENTITY;

    Matrix4() = default;
    constexpr Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                      float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

    float* operator[](int group) { return m[group]; }
    const float* operator[](int group) const { return m[group]; }

    // Copies the 3x3 block; row 3 and column 3 keep their values.
    Matrix4& operator=(const Matrix3& rotation);
    Matrix4 operator-() const;
    Matrix4 transpose() const;
};

static_assert(sizeof(Matrix4) == 16 * sizeof(float), "Matrix4 must be sixteen packed floats");

inline constexpr Matrix4 Matrix4::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr Matrix4 Matrix4::IDENTITY{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
