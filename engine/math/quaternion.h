// Quaternion: w, x, y, z (the scalar part first). Unit quaternions are
// rotations; q and -q give the same one.
#pragma once

#include "math/vector3.h"

class Matrix3;

class Quaternion {
public:
    float w, x, y, z;

    static const Quaternion IDENTITY;
    static const Quaternion ZERO;

    Quaternion() = default;
    constexpr Quaternion(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}

    Quaternion operator+(const Quaternion& q) const { return Quaternion(w + q.w, x + q.x, y + q.y, z + q.z); }
    Quaternion operator-(const Quaternion& q) const { return Quaternion(w - q.w, x - q.x, y - q.y, z - q.z); }
    Quaternion operator*(float s) const { return Quaternion(w * s, x * s, y * s, z * s); }
    Quaternion operator-() const { return Quaternion(-w, -x, -y, -z); }
    // Hamilton product: the result rotates by q first, then by this.
    Quaternion operator*(const Quaternion& q) const;
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    float norm() const;
    // Unguarded: the zero quaternion gives non-finite components.
    Quaternion normalize();
    Quaternion conjugate();
    // The axis is used as given; a unit axis gives a unit quaternion.
    void fromAngleAxis(const float& angle, const Vector3& axis);
    // v rotated by this (assumed unit) quaternion.
    Vector3 operator*(const Vector3& v) const;
    void toRotationMatrix(Matrix3& rotation) const;
    void fromRotationMatrix(const Matrix3& rotation);
    void fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
    void fromAxes(const Vector3* axes);
    void toAxes(Vector3* axes) const;
};

inline constexpr Quaternion Quaternion::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Quaternion Quaternion::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

// The rotation-matrix conversions take a Matrix3; bring it in so callers need only this header.
#include "math/matrix3.h"
