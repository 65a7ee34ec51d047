// Matrix3: nine floats row by row, m[r][c] at 3*r + c. Matrices act on column
// vectors, so M * v takes the dot product of each row with v.
#pragma once

#include "math/vector3.h"

class Matrix3 {
public:
    float m[3][3];

    static const Matrix3 ZERO;
    static const Matrix3 IDENTITY;

    Matrix3() = default;
    constexpr Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    float* operator[](int row) { return m[row]; }
    const float* operator[](int row) const { return m[row]; }

    Matrix3 operator-() const;
    Vector3 operator*(const Vector3& v) const;
    Matrix3 transpose() const;
    Vector3 getColumn(int column) const { return Vector3(m[0][column], m[1][column], m[2][column]); }
    void setColumn(int column, const Vector3& v);
    void fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
    // Sets this matrix to the rotation of angle radians about axis (used as
    // given) and returns a copy of it.
    Matrix3 fromAxisAngle(const Vector3& axis, float angle);
    void toAxisAngle(Vector3& axis, float& angle) const;
};

static_assert(sizeof(Matrix3) == 9 * sizeof(float), "Matrix3 must be nine packed floats");

inline constexpr Matrix3 Matrix3::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr Matrix3 Matrix3::IDENTITY{1, 0, 0, 0, 1, 0, 0, 0, 1};
