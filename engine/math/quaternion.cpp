/*
 * Quaternion arithmetic and conversions to and from rotation matrices and axis triples; the axis
 * conversions pass through a Matrix3 and reuse the matrix ones. normalize and conjugate change
 * this quaternion and return a copy of the result.
 */
#include "math/quaternion.h"

Quaternion Quaternion::operator*(const Quaternion& q) const {
    // Example: (0,1,0,0) * (0,0,1,0) gives (0,0,0,1), that is i times j equals k.
    return Quaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                      w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x);
}

float Quaternion::norm() const { return mathSqrt(w * w + x * x + y * y + z * z); }

Quaternion Quaternion::normalize() {
    const float n = norm();
    w /= n;
    x /= n;
    y /= n;
    z /= n;
    return *this;
}

Quaternion Quaternion::conjugate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

void Quaternion::fromAngleAxis(const float& angle, const Vector3& axis) {
    const float half = 0.5f * angle;
    const float s = mathSin(half);
    w = mathCos(half);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

// Equals q v q* for unit q: 90 degrees about z (w = z = 0.7071) takes (1,0,0) to (0,1,0).
Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 u(x, y, z);
    Vector3 uv = u.cross(v);
    Vector3 uuv = u.cross(uv);
    uv *= 2.0f * w;
    uuv *= 2.0f;
    return v + uv + uuv;
}

void Quaternion::toRotationMatrix(Matrix3& rotation) const {
    const float tx = 2.0f * x, ty = 2.0f * y, tz = 2.0f * z;
    const float twx = tx * w, twy = ty * w, twz = tz * w;
    const float txx = tx * x, txy = ty * x, txz = tz * x;
    const float tyy = ty * y, tyz = tz * y, tzz = tz * z;
    rotation.m[0][0] = 1.0f - (tyy + tzz);
    rotation.m[0][1] = txy - twz;
    rotation.m[0][2] = txz + twy;
    rotation.m[1][0] = txy + twz;
    rotation.m[1][1] = 1.0f - (txx + tzz);
    rotation.m[1][2] = tyz - twx;
    rotation.m[2][0] = txz - twy;
    rotation.m[2][1] = tyz + twx;
    rotation.m[2][2] = 1.0f - (txx + tyy);
}

void Quaternion::fromRotationMatrix(const Matrix3& rotation) {
    const auto& m = rotation.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // For unit q the trace is 4w^2 - 1, so here |w| > 0.5 and root = 2|w|; the identity gives root
    // 2, w 1, and x, y, z 0.
    if (trace > 0.0f) {
        float root = mathSqrt(trace + 1.0f);
        w = 0.5f * root;
        root = 0.5f / root;
        x = (m[2][1] - m[1][2]) * root;
        y = (m[0][2] - m[2][0]) * root;
        z = (m[1][0] - m[0][1]) * root;
        return;
    }

    // Build from the largest diagonal element, the best-conditioned root;
    // strict comparisons keep the lower index on ties.
    static const int next[3] = {1, 2, 0};
    int i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    const int j = next[i];
    const int k = next[j];

    float* const vec[3] = {&x, &y, &z};
    // root is 2|q_i|, and next keeps (i, j, k) cyclic so the signs hold; 180 degrees about x has
    // diagonal (1,-1,-1), giving i 0, root 2, x 1, w 0.
    float root = mathSqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    *vec[i] = 0.5f * root;
    root = 0.5f / root;
    w = (m[k][j] - m[j][k]) * root;
    *vec[j] = (m[j][i] + m[i][j]) * root;
    *vec[k] = (m[k][i] + m[i][k]) * root;
}

void Quaternion::fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    Matrix3 rotation;
    rotation.fromAxes(xAxis, yAxis, zAxis);
    fromRotationMatrix(rotation);
}

void Quaternion::fromAxes(const Vector3* axes) { fromAxes(axes[0], axes[1], axes[2]); }

void Quaternion::toAxes(Vector3* axes) const {
    Matrix3 rotation;
    toRotationMatrix(rotation);
    // Column c is axis c rotated by this quaternion; axes needs room for three vectors.
    for (int i = 0; i < 3; ++i) axes[i] = rotation.getColumn(i);
}
