/*
 * Tests Vector3: its named constants, contiguous indexable components and componentwise
 * arithmetic. It also checks IEEE equality and an ordering that needs every component to agree,
 * plus length, dot and cross products. The remaining cases cover the guarded normalize against the
 * unguarded normalizedCopy, the near-zero threshold, rotationTo's quaternion including opposite
 * vectors, and the winding of triangle normals.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/math_expect.h"
#include "math/vector3.h"

// Other translation units build their own statics from these before main.
static_assert(Vector3::AXIS_Y.y == 1.0f && Vector3::NEG_AXIS_Z.z == -1.0f, "constants must be constant-initialised");

TEST(Vector3, NamedConstants) {
    const struct {
        const Vector3& constant;
        Vector3 value;
    } cases[] = {
        {Vector3::ZERO, {0, 0, 0}},        {Vector3::ONE, {1, 1, 1}},         {Vector3::AXIS_X, {1, 0, 0}},
        {Vector3::AXIS_Y, {0, 1, 0}},      {Vector3::AXIS_Z, {0, 0, 1}},      {Vector3::NEG_AXIS_X, {-1, 0, 0}},
        {Vector3::NEG_AXIS_Y, {0, -1, 0}}, {Vector3::NEG_AXIS_Z, {0, 0, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant, c.value);
}

TEST(Vector3, ComponentsAreContiguousAndIndexable) {
    Vector3 v(1, 2, 3);
    // Reading y and z through a pointer to x relies on the three floats being adjacent.
    const float* p = &v.x;
    EXPECT_EQ(p[2], 3.0f);
    v[1] = 7;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
}

TEST(Vector3, ArithmeticOperators) {
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    // The product of two vectors is componentwise, not a dot or cross product.
    EXPECT_EQ(a * b, Vector3(4, -10, 18));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, -2.5f, 3));

    Vector3 c = a;
    // Compound operators return the vector itself.
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(c, Vector3(5, -3, 9));
    c -= b;
    c *= b;
    EXPECT_EQ(c, Vector3(4, -10, 18));
    c /= b;
    EXPECT_EQ(c, a);
    // c is (1, 2, 3) again; +1 gives (2, 3, 4), -3 gives (-1, 0, 1), *4 gives (-4, 0, 4) and /8
    // gives (-0.5, 0, 0.5).
    c += 1.0f;
    c -= 3.0f;
    c *= 4.0f;
    c /= 8.0f;
    EXPECT_EQ(c, Vector3(-0.5f, 0, 0.5f));
}

TEST(Vector3, EqualityIsIeeeAndOrderingIsAllComponents) {
    const struct {
        Vector3 a, b;
        bool less, greater, equal;
    } cases[] = {
        {{1, 2, 3}, {2, 3, 4}, true, false, false},      {{1, 5, 3}, {2, 3, 4}, false, false, false},
        {{3, 4, 5}, {2, 3, 4}, false, true, false},      {{1, 2, 3}, {1, 2, 3}, false, false, true},
        {{1, 2, 3}, {2, 3, 3}, false, false, false},     {{0.0f, 0, 0}, {-0.0f, 0, 0}, false, false, true},
        {{NAN, 0, 0}, {NAN, 0, 0}, false, false, false},
    };
    for (const auto& c : cases) {
        // < and > hold only when every component is strictly less or greater: (1, 5, 3) against
        // (2, 3, 4) is neither, +0 equals -0, and NaN equals nothing.
        EXPECT_EQ(c.a < c.b, c.less) << c.a.x << "," << c.a.y << "," << c.a.z;
        EXPECT_EQ(c.a > c.b, c.greater) << c.a.x << "," << c.a.y << "," << c.a.z;
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.x << "," << c.a.y << "," << c.a.z;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.a.x << "," << c.a.y << "," << c.a.z;
    }
}

TEST(Vector3, LengthDotCross) {
    const Vector3 v(3, 0, 4);
    EXPECT_EQ(v.length(), 5.0f);
    EXPECT_EQ(v.lengthSquared(), 25.0f);
    EXPECT_EQ(Vector3(1, 2, 3).dot(Vector3(4, -5, 6)), 12.0f);
    EXPECT_EQ(Vector3::AXIS_X.cross(Vector3::AXIS_Y), Vector3::AXIS_Z);
    EXPECT_EQ(Vector3::AXIS_Y.cross(Vector3::AXIS_X), Vector3::NEG_AXIS_Z);
    // The cross product is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_EQ(Vector3(1, 2, 3).cross(Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vector3, NormalizeLeavesTinyVectorsUnchanged) {
    const struct {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{1e-9f, 0, 0}, {1e-9f, 0, 0}}, {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}}, {{2e-8f, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 v = c.in;
        // Length 1e-9 stays as it is while 2e-8 is normalized, so the cutoff lies between them.
        v.normalize();
        expectNear(v, c.out, 1e-6f);
    }
}

TEST(Vector3, NormalizedCopyIsUnguarded) {
    expectNear(Vector3(3, 0, 4).normalizedCopy(), Vector3(0.6f, 0, 0.8f), 1e-6f);
    const Vector3 zero = Vector3::ZERO.normalizedCopy();
    // Dividing by a zero length leaves no component finite.
    EXPECT_FALSE(std::isfinite(zero.x) || std::isfinite(zero.y) || std::isfinite(zero.z));
}

TEST(Vector3, IsNearZeroThreshold) {
    const struct {
        Vector3 v;
        bool nearZero;
    } cases[] = {
        {{0, 0, 0}, true},          {{1e-7f, 0, 0}, true},  {{5e-7f, 5e-7f, 5e-7f}, true},
        {{1e-6f, 1e-6f, 0}, false}, {{1e-5f, 0, 0}, false},
    };
    // Length about 8.7e-7 counts as near zero and about 1.4e-6 does not, so the cut lies between
    // them.
    for (const auto& c : cases) EXPECT_EQ(c.v.isNearZero(), c.nearZero) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(Vector3, AbsoluteClearsSignBits) {
    Vector3 v(-0.0f, -2, 3);
    // -0 becomes +0, which == alone could not show.
    v.absolute();
    EXPECT_FALSE(std::signbit(v.x));
    EXPECT_EQ(v, Vector3(0, 2, 3));
}

TEST(Vector3, LerpExtrapolatesAndVectorToPointsAtTarget) {
    const Vector3 a(0, 2, -4), b(2, 4, 4);
    EXPECT_EQ(a.lerp(b, 0.5f), Vector3(1, 3, 0));
    // t = 1.5 extrapolates to a + 1.5 * (2, 2, 8) = (3, 5, 8); vectorTo is b - a.
    EXPECT_EQ(a.lerp(b, 1.5f), Vector3(3, 5, 8));
    EXPECT_EQ(a.vectorTo(b), Vector3(2, 2, 8));
}

TEST(Vector3, RotationToTurnsSourceOntoDestination) {
    const struct {
        Vector3 from, to;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {1, 1, 0}},      {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 0}, {-1, 1e-7f, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = c.from.rotationTo(c.to);
        // The quaternion has unit norm even for inputs of other lengths; the last case is nearly
        // opposite.
        EXPECT_NEAR(q.norm(), 1.0f, 1e-6f);
        expectNear(q * c.from.normalizedCopy(), c.to.normalizedCopy());
    }
}

TEST(Vector3, RotationToSpecialCases) {
    EXPECT_EQ(Vector3(1, 0, 0).rotationTo(Vector3(2, 0, 0)), Quaternion::IDENTITY);

    // Opposite vectors along x: AXIS_X x this vanishes, so the turn is about AXIS_Y x this.
    Quaternion halfTurn;
    halfTurn.fromAngleAxis(3.1415927f, Vector3::NEG_AXIS_Z);
    EXPECT_EQ(Vector3(1, 0, 0).rotationTo(Vector3(-1, 0, 0)), halfTurn);
    // The source's length does not matter.
    EXPECT_EQ(Vector3(2, 0, 0).rotationTo(Vector3(-1, 0, 0)), halfTurn);

    Quaternion aboutZ;
    aboutZ.fromAngleAxis(3.1415927f, Vector3::AXIS_Z);
    // Here AXIS_X × (0, 1, 0) = AXIS_Z is nonzero, so the half turn is about +z.
    EXPECT_EQ(Vector3(0, 1, 0).rotationTo(Vector3(0, -3, 0)), aboutZ);
}

TEST(Vector3, TriangleNormalFollowsWinding) {
    const Vector3 ccw[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const Vector3 cw[3] = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}};
    // Counter-clockwise winding seen from +z gives a normal of -z.
    expectNear(Vector3::triangleNormal(ccw), Vector3(0, 0, -1));
    expectNear(Vector3::triangleNormal(cw), Vector3(0, 0, 1));
}
