/*
 * Operations on a 3x3 matrix stored as m[row][column] and applied to column vectors: negation,
 * matrix-vector product, transpose, filling the columns with basis axes, and conversion between
 * rotation matrices and axis-angle form. fromAxisAngle overwrites this matrix and returns a copy.
 * toAxisAngle reads the angle from the trace and the axis from the off-diagonal terms.
 */
#include "math/matrix3.h"

#include <cmath>

Matrix3 Matrix3::operator-() const {
    Matrix3 n;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) n.m[r][c] = -m[r][c];
    return n;
}

Vector3 Matrix3::operator*(const Vector3& v) const {
    return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

Matrix3 Matrix3::transpose() const {
    Matrix3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m[c][r];
    return t;
}

void Matrix3::setColumn(int column, const Vector3& v) {
    m[0][column] = v.x;
    m[1][column] = v.y;
    m[2][column] = v.z;
}

void Matrix3::fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    setColumn(0, xAxis);
    setColumn(1, yAxis);
    setColumn(2, zAxis);
}

// The axis is used as given, and only a unit axis yields a rotation. For example, axis z and angle
// pi/2 give c = 0, s = 1 and t = 1, so m[0][1] = -1 and m[1][0] = 1, which turns x onto y.
Matrix3 Matrix3::fromAxisAngle(const Vector3& axis, float angle) {
    const float c = mathCos(angle);
    const float s = mathSin(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    m[0][0] = x * x * t + c;
    m[0][1] = x * y * t - z * s;
    m[0][2] = x * z * t + y * s;
    m[1][0] = x * y * t + z * s;
    m[1][1] = y * y * t + c;
    m[1][2] = y * z * t - x * s;
    m[2][0] = x * z * t - y * s;
    m[2][1] = y * z * t + x * s;
    m[2][2] = z * z * t + c;
    return *this;
}

void Matrix3::toAxisAngle(Vector3& axis, float& angle) const {
    // Rounding can carry the cosine of a true rotation just outside [-1, 1],
    // where the arc cosine is NaN; the nearest valid angle is the one meant.
    float cosine = (m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f;
    if (cosine > 1.0f)
        cosine = 1.0f;
    if (cosine < -1.0f)
        cosine = -1.0f;
    angle = std::acos(cosine);

    // Also catches a NaN cosine, which the clamping cannot remove. A zero angle gets the x axis,
    // since any axis fits it.
    if (!(angle > 0.0f)) {
        axis = Vector3(1.0f, 0.0f, 0.0f);
    } else if (angle < 3.1415927f) {
        // The off-diagonal differences equal 2 sin(angle) times the axis, and normalize removes
        // that factor.
        axis = Vector3(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
        axis.normalize();
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // A half turn: the skew part vanishes, so read the axis off the symmetric part.
        axis.x = 0.5f * mathSqrt(m[0][0] - m[1][1] - m[2][2] + 1.0f);
        // At a half turn m[0][0] = 2x^2 - 1 and m[0][1] = 2xy, so 0.5/x times m[0][1] is y. The
        // branch takes the largest diagonal so that the divisor is the largest axis component.
        const float h = 0.5f / axis.x;
        axis.y = h * m[0][1];
        axis.z = h * m[0][2];
    } else if (m[1][1] >= m[2][2]) {
        axis.y = 0.5f * mathSqrt(m[1][1] - m[0][0] - m[2][2] + 1.0f);
        const float h = 0.5f / axis.y;
        axis.x = h * m[0][1];
        axis.z = h * m[1][2];
    } else {
        axis.z = 0.5f * mathSqrt(m[2][2] - m[0][0] - m[1][1] + 1.0f);
        const float h = 0.5f / axis.z;
        axis.x = h * m[0][2];
        axis.y = h * m[1][2];
    }
}
