/*
 * Tests Quaternion: storage with w first, componentwise operators and IEEE equality, and the
 * Hamilton product with its order when rotating vectors. It also covers construction from angle
 * and axis, the in-place normalize and conjugate, and conversion to and from rotation matrices and
 * axis triples. Rotations rebuilt from a matrix or from axes may come back negated, so those are
 * compared with expectSameRotation.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/math_expect.h"
#include "math/quaternion.h"

static_assert(Quaternion::IDENTITY.w == 1.0f && Quaternion::ZERO.w == 0.0f, "constants must be constant-initialised");

namespace {

// Wraps fromAngleAxis, angle first, into a value.
Quaternion angleAxis(float angle, const Vector3& axis) {
    Quaternion q;
    q.fromAngleAxis(angle, axis);
    return q;
}

// These are pi/2 and sqrt(0.5), each rounded to float.
const float kQuarterTurn = 1.5707964f;
const float kRootHalf = 0.70710677f;

}  // namespace

TEST(Quaternion, StoresScalarPartFirst) {
    const Quaternion q(1, 2, 3, 4);
    const float* p = &q.w;
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[3], 4.0f);
}

TEST(Quaternion, ComponentwiseOperatorsAndEquality) {
    const Quaternion p(1, 2, 3, 4), q(0.5f, -1, 0, 2);
    EXPECT_EQ(p + q, Quaternion(1.5f, 1, 3, 6));
    EXPECT_EQ(p - q, Quaternion(0.5f, 3, 3, 2));
    EXPECT_EQ(p * 2.0f, Quaternion(2, 4, 6, 8));
    EXPECT_EQ(-p, Quaternion(-1, -2, -3, -4));
    EXPECT_NE(p, q);
    const Quaternion withNan(NAN, 0, 0, 0);
    // == compares components by IEEE rules, so a NaN makes a quaternion unequal to itself, and !=
    // is its exact negation.
    EXPECT_FALSE(withNan == withNan);
    EXPECT_TRUE(withNan != withNan);
}

TEST(Quaternion, HamiltonProductOfUnitQuaternions) {
    const Quaternion one(1, 0, 0, 0), i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    const struct {
        const char* name;
        Quaternion product, expected;
    } cases[] = {
        {"ij = k", i * j, k},     {"jk = i", j * k, i},
        {"ki = j", k * i, j},     {"ji = -k", j * i, -k},
        {"ii = -1", i * i, -one}, {"1q = q", one * Quaternion(1, 2, 3, 4), Quaternion(1, 2, 3, 4)},
    };
    // ij = k but ji = -k, so operand order matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.product, c.expected);
    }
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion aboutX = angleAxis(kQuarterTurn, Vector3::AXIS_X);
    const Quaternion aboutY = angleAxis(kQuarterTurn, Vector3::AXIS_Y);
    const Vector3 v(0, 0, 1);
    // Rotating by a product matches rotating by the right operand and then by the left.
    expectNear((aboutY * aboutX) * v, aboutY * (aboutX * v));
    expectNear((aboutX * aboutY) * v, aboutX * (aboutY * v));
    // x first takes z to -y, which y leaves alone; y first takes z to x, which x leaves alone.
    expectNear((aboutY * aboutX) * v, Vector3::NEG_AXIS_Y);
    expectNear((aboutX * aboutY) * v, Vector3::AXIS_X);
}

TEST(Quaternion, FromAngleAxisRotatesVectors) {
    const Quaternion q = angleAxis(kQuarterTurn, Vector3::AXIS_Z);
    expectNear(q, Quaternion(kRootHalf, 0, 0, kRootHalf));
    expectNear(q * Vector3::AXIS_X, Vector3::AXIS_Y);
    // The axis is used as given, so a longer axis gives a longer quaternion.
    EXPECT_NEAR(angleAxis(kQuarterTurn, Vector3(0, 0, 2)).norm(), std::sqrt(2.5f), 1e-6f);
}

TEST(Quaternion, NormalizeAndConjugateChangeTheQuaternionAndReturnIt) {
    Quaternion q(1, 2, 2, 4);
    // sqrt(1 + 4 + 4 + 16) is exactly 5.
    EXPECT_EQ(q.norm(), 5.0f);
    // normalize changes q itself, and the value it returns equals the changed q.
    const Quaternion n = q.normalize();
    expectNear(q, Quaternion(0.2f, 0.4f, 0.4f, 0.8f), 1e-7f);
    EXPECT_EQ(n, q);

    const Quaternion c = q.conjugate();
    expectNear(q, Quaternion(0.2f, -0.4f, -0.4f, -0.8f), 1e-7f);
    EXPECT_EQ(c, q);

    Quaternion zero = Quaternion::ZERO;
    zero.normalize();
    // Dividing zeros by a zero norm leaves non-finite components.
    EXPECT_FALSE(std::isfinite(zero.w));
}

TEST(Quaternion, RotationMatrixAgreesWithAxisAngleMatrix) {
    EXPECT_EQ(
        [] {
            Matrix3 m;
            Quaternion::IDENTITY.toRotationMatrix(m);
            // The identity's matrix leaves (1, 2, 3) unchanged.
            return m * Vector3(1, 2, 3);
        }(),
        Vector3(1, 2, 3));

    const Vector3 axis = Vector3(1, -2, 0.5f).normalizedCopy();
    for (float angle : {0.3f, 1.7f, 3.0f}) {
        SCOPED_TRACE(angle);
        Matrix3 fromQuaternion, fromAxis;
        angleAxis(angle, axis).toRotationMatrix(fromQuaternion);
        fromAxis.fromAxisAngle(axis, angle);
        expectNear(fromQuaternion, fromAxis);
    }
}

TEST(Quaternion, FromRotationMatrixBranches) {
    const struct {
        const char* name;
        Matrix3 m;
        Quaternion expected;
    } cases[] = {
        {"identity", Matrix3::IDENTITY, {1, 0, 0, 0}},
        {"half turn about x", Matrix3(1, 0, 0, 0, -1, 0, 0, 0, -1), {0, 1, 0, 0}},
        {"half turn about y", Matrix3(-1, 0, 0, 0, 1, 0, 0, 0, -1), {0, 0, 1, 0}},
        {"half turn about z", Matrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1), {0, 0, 0, 1}},
        // Ties keep the lower index; the asymmetric off-diagonal pair shows which pivot ran.
        {"x ties y", Matrix3(0, 1, 0, 0.5f, 0, 0, 0, 0, -1), {0, kRootHalf, 0.53033006f, 0}},
        {"y ties z", Matrix3(-1, 0, 0, 0, 0, 1, 0, 0.5f, 0), {0, 0, kRootHalf, 0.53033006f}},
    };
    // For x ties y the expected y is (1 + 0.5) / (4 * 0.70710677) = 0.53033006: the off-diagonal
    // pair summed, over four times the pivot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q;
        q.fromRotationMatrix(c.m);
        expectNear(q, c.expected);
    }
}

TEST(Quaternion, MatrixRoundTrip) {
    const Vector3 axis = Vector3(2, 1, -1).normalizedCopy();
    for (float angle : {0.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(angle);
        const Quaternion q = angleAxis(angle, axis);
        Matrix3 m;
        q.toRotationMatrix(m);
        Quaternion back;
        back.fromRotationMatrix(m);
        // The rebuilt quaternion may be -q, which is the same rotation.
        expectSameRotation(back, q);
    }
}

TEST(Quaternion, AxesRoundTrip) {
    const Quaternion q = angleAxis(2.2f, Vector3(-1, 3, 2).normalizedCopy());
    Vector3 axes[3];
    // toAxes fills the images of the three unit axes under q.
    q.toAxes(axes);
    expectNear(axes[0], q * Vector3::AXIS_X);
    expectNear(axes[1], q * Vector3::AXIS_Y);
    expectNear(axes[2], q * Vector3::AXIS_Z);

    Quaternion fromArray, fromThree;
    fromArray.fromAxes(axes);
    fromThree.fromAxes(axes[0], axes[1], axes[2]);
    expectSameRotation(fromArray, q);
    // The array and three-vector forms of fromAxes agree exactly.
    EXPECT_EQ(fromArray, fromThree);
}
