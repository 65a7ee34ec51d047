// Vector3: three contiguous floats, so its address serves any interface that
// takes three consecutive floats (OpenGL, the physics layer).
#pragma once

#include "math/scalar.h"

class Quaternion;

class Vector3 {
public:
    float x, y, z;

    static const Vector3 ZERO;
    static const Vector3 ONE;
    static const Vector3 AXIS_X;
    static const Vector3 AXIS_Y;
    static const Vector3 AXIS_Z;
    static const Vector3 NEG_AXIS_X;
    static const Vector3 NEG_AXIS_Y;
    static const Vector3 NEG_AXIS_Z;

    Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vector3 operator+(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
    Vector3 operator-(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(const Vector3& b) const { return Vector3(x * b.x, y * b.y, z * b.z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(float s) const { return Vector3(x / s, y / s, z / s); }

    Vector3& operator+=(const Vector3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3& operator*=(const Vector3& b) {
        x *= b.x;
        y *= b.y;
        z *= b.z;
        return *this;
    }
    Vector3& operator/=(const Vector3& b) {
        x /= b.x;
        y /= b.y;
        z /= b.z;
        return *this;
    }
    Vector3& operator+=(float s) {
        x += s;
        y += s;
        z += s;
        return *this;
    }
    Vector3& operator-=(float s) {
        x -= s;
        y -= s;
        z -= s;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    bool operator==(const Vector3& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const Vector3& b) const { return !(*this == b); }
    // All-component tests, not an ordering: for most pairs neither holds.
    bool operator<(const Vector3& b) const { return x < b.x && y < b.y && z < b.z; }
    bool operator>(const Vector3& b) const { return x > b.x && y > b.y && z > b.z; }

    // 0, 1, 2 give x, y, z; any other index gives z rather than memory past the vector.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const float& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z; }
    float dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    Vector3 cross(const Vector3& b) const { return Vector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x); }
    bool isNearZero() const { return lengthSquared() < 1e-12f; }
    // Leaves vectors no longer than 1e-8 unchanged.
    void normalize();
    // Unguarded: the zero vector gives non-finite components.
    Vector3 normalizedCopy() const;
    void absolute();
    Vector3 lerp(const Vector3& b, float t) const {
        return Vector3(::lerp(x, b.x, t), ::lerp(y, b.y, t), ::lerp(z, b.z, t));
    }
    Vector3 vectorTo(const Vector3& b) const { return b - *this; }
    Quaternion rotationTo(const Vector3& dest) const;
    // Normal of the triangle p[0], p[1], p[2].
    static Vector3 triangleNormal(const Vector3* p);
};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be three packed floats");

// constexpr so that other translation units' static initialisers can use them.
inline constexpr Vector3 Vector3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::AXIS_X{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::AXIS_Y{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::AXIS_Z{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::NEG_AXIS_X{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::NEG_AXIS_Y{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::NEG_AXIS_Z{0.0f, 0.0f, -1.0f};

// rotationTo returns a Quaternion; bring it in so callers need only this header.
#include "math/quaternion.h"
