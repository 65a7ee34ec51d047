/*
 * Vector3 operations that need a square root or a Quaternion, including the shortest rotation
 * between two directions.
 */
#include "math/vector3.h"

#include <cmath>

#include "math/quaternion.h"

float Vector3::length() const { return mathSqrt(lengthSquared()); }

void Vector3::normalize() {
    const float len = length();
    if (len > 1e-8f) {
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
        z *= inv;
    }
}

Vector3 Vector3::normalizedCopy() const { return *this / length(); }

void Vector3::absolute() {
    x = std::fabs(x);
    y = std::fabs(y);
    z = std::fabs(z);
}

Quaternion Vector3::rotationTo(const Vector3& dest) const {
    Vector3 from = *this;
    Vector3 to = dest;
    from.normalize();
    to.normalize();
    const float d = from.dot(to);
    if (d >= 1.0f)
        return Quaternion::IDENTITY;

    // Near -1 the formula below would divide by an s near zero, so a half turn about a
    // perpendicular axis is used.
    if (d < -0.999999f) {
        // Opposite directions: any axis perpendicular to this one will do.
        Vector3 axis = AXIS_X.cross(*this);
        if (axis.isNearZero())
            axis = AXIS_Y.cross(*this);
        axis.normalize();
        Quaternion q;
        q.fromAngleAxis(3.1415927f, axis);
        return q;
    }

    // s = 2cos(h) for half angle h and |from x to| / s = sin(h); x to y gives d 0, s 1.4142, and q
    // a 90-degree turn about z.
    const float s = mathSqrt((d + 1.0f) * 2.0f);
    const float inv = 1.0f / s;
    const Vector3 c = from.cross(to);
    Quaternion q(s * 0.5f, c.x * inv, c.y * inv, c.z * inv);
    return q.normalize();
}

Vector3 Vector3::triangleNormal(const Vector3* p) { return (p[0] - p[2]).cross(p[0] - p[1]).normalizedCopy(); }
