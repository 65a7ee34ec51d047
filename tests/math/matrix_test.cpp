/*
 * Tests Matrix3 and Matrix4: row-by-row storage, products with column vectors, column access and
 * construction from axes or from an axis and angle. They also cover recovering axis and angle,
 * including inputs just outside the cosine range and half turns whose diagonal entries tie, and
 * assigning a Matrix3 into a Matrix4. Most cases reuse kCounting and compare through the tolerance
 * helpers in math_expect.h.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/math_expect.h"
#include "math/matrix3.h"
#include "math/matrix4.h"

static_assert(Matrix4::IDENTITY.m[3][3] == 1.0f && Matrix3::IDENTITY.m[1][1] == 1.0f,
              "constants must be constant-initialised");

namespace {

// The rows are 1 2 3 / 4 5 6 / 7 8 9, so every entry's value tells its position.
const Matrix3 kCounting(1, 2, 3, 4, 5, 6, 7, 8, 9);

}  // namespace

TEST(Matrix3, StorageIsRowByRow) {
    // Flat element 5 is row 1, column 2 when rows are stored one after another.
    EXPECT_EQ((&kCounting[0][0])[5], 6.0f);
    EXPECT_EQ(kCounting[1][2], 6.0f);
    Matrix3 m = kCounting;
    m[2][0] = -1;
    EXPECT_EQ(m.m[2][0], -1.0f);
}

TEST(Matrix3, ActsOnColumnVectors) {
    // A matrix times AXIS_X yields its first column (1, 4, 7); times (1, 1, 1) it yields the row
    // sums 6, 15 and 24.
    expectNear(kCounting * Vector3::AXIS_X, Vector3(1, 4, 7));
    expectNear(kCounting * Vector3(1, 1, 1), Vector3(6, 15, 24));
    expectNear(kCounting.transpose() * Vector3::AXIS_X, Vector3(1, 2, 3));
    expectNear(-kCounting * Vector3::AXIS_Z, Vector3(-3, -6, -9));
}

TEST(Matrix3, ColumnsAndAxes) {
    EXPECT_EQ(kCounting.getColumn(1), Vector3(2, 5, 8));
    Matrix3 m = kCounting;
    // setColumn replaces only column 2.
    m.setColumn(2, Vector3(-1, -2, -3));
    expectNear(m, Matrix3(1, 2, -1, 4, 5, -2, 7, 8, -3));

    const Vector3 x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    // fromAxes stores the three axes as columns, which the products with the unit axes read back.
    m.fromAxes(x, y, z);
    EXPECT_EQ(m * Vector3::AXIS_X, x);
    EXPECT_EQ(m * Vector3::AXIS_Y, y);
    EXPECT_EQ(m * Vector3::AXIS_Z, z);
}

TEST(Matrix3, FromAxisAngleTurnsCounterClockwise) {
    Matrix3 m;
    // 1.5707964 is pi/2 rounded to float; fromAxisAngle also returns the new matrix, compared
    // below at zero tolerance.
    const Matrix3 copy = m.fromAxisAngle(Vector3::AXIS_Z, 1.5707964f);
    // Counter-clockwise about z takes x to y and y to -x.
    expectNear(m * Vector3::AXIS_X, Vector3::AXIS_Y);
    expectNear(m * Vector3::AXIS_Y, Vector3::NEG_AXIS_X);
    expectNear(copy, m, 0.0f);

    m.fromAxisAngle(Vector3::AXIS_X, 1.5707964f);
    expectNear(m * Vector3::AXIS_Y, Vector3::AXIS_Z);
    m.fromAxisAngle(Vector3::AXIS_Y, 1.5707964f);
    expectNear(m * Vector3::AXIS_Z, Vector3::AXIS_X);
}

TEST(Matrix3, ToAxisAngleRecoversRotations) {
    const Vector3 tilted = Vector3(1, 2, 3).normalizedCopy();
    const struct {
        Vector3 axis;
        float angle;
    } cases[] = {
        {{0, 0, 1}, 1.0f},       {tilted, 2.5f},          {-tilted, 0.25f},
        {{1, 0, 0}, 3.1415927f}, {{0, 1, 0}, 3.1415927f}, {{0, 0, 1}, 3.1415927f},
    };
    // -tilted at 0.25 must come back as -tilted with a positive angle, so the recovered axis keeps
    // its sign; the last three cases are half turns.
    for (const auto& c : cases) {
        Matrix3 m;
        m.fromAxisAngle(c.axis, c.angle);
        Vector3 axis;
        float angle;
        m.toAxisAngle(axis, angle);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
        expectNear(axis, c.axis);
    }
}

TEST(Matrix3, ToAxisAngleOfIdentityAndRoundingOutsideTheCosineRange) {
    const struct {
        const char* name;
        Matrix3 m;
        float angle;
        Vector3 axis;
    } cases[] = {
        {"identity", Matrix3::IDENTITY, 0.0f, {1, 0, 0}},
        {"cosine just above 1", Matrix3(1.0000002f, 0, 0, 0, 1, 0, 0, 0, 1), 0.0f, {1, 0, 0}},
        {"cosine just below -1", Matrix3(-1.0000002f, 0, 0, 0, -1, 0, 0, 0, 1), 3.1415927f, {0, 0, 1}},
    };
    // A first diagonal entry of 1.0000002 makes (trace - 1) / 2 = 1.0000001, and the test needs
    // angle 0, not NaN. In the second case, -1.0000001 must give pi about z, the largest diagonal
    // entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 axis;
        float angle;
        c.m.toAxisAngle(axis, angle);
        EXPECT_NEAR(angle, c.angle, 1e-6f);
        expectNear(axis, c.axis);
    }
}

// The half-turn branch picks its pivot with >=, so ties prefer x over y over
// z. The off-diagonal elements differ between the branches a tie could take,
// so the axis shows which one ran.
TEST(Matrix3, ToAxisAngleHalfTurnTiesPreferEarlierAxis) {
    const float h = 0.70710677f;
    const struct {
        const char* name;
        Matrix3 m;
        Vector3 axis;
    } cases[] = {
        {"x ties y", Matrix3(0, 1, 0.2f, 1, 0, 0.6f, 0.2f, 0.6f, -1), {h, h, h * 0.2f}},
        {"y ties z", Matrix3(-1, 0.2f, 0.6f, 0.2f, 0, 1, 0.6f, 1, 0), {h * 0.2f, h, h}},
    };
    // For x ties y, the pivot x is sqrt((0 + 1) / 2) = h, and the off-diagonals 1 and 0.2 divided
    // by 2h give h and 0.2h, matching the expected axis.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 axis;
        float angle;
        c.m.toAxisAngle(axis, angle);
        EXPECT_NEAR(angle, 3.1415927f, 1e-6f);
        expectNear(axis, c.axis);
    }
}

TEST(Matrix4, StorageAndConstruction) {
    const Matrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Element i sits at row i / 4, column i % 4, so flat index i holds the value i.
    for (int i = 0; i < 16; ++i) EXPECT_EQ((&m[0][0])[i], static_cast<float>(i));
    EXPECT_EQ(m[2][1], 9.0f);
    const Matrix4 t = m.transpose();
    // The transpose swaps indices: t[1][2] = m[2][1] = 9 and t[0][3] = m[3][0] = 12.
    EXPECT_EQ(t[1][2], 9.0f);
    EXPECT_EQ(t[0][3], 12.0f);
    const Matrix4 n = -m;
    EXPECT_EQ(n[3][3], -15.0f);
    EXPECT_EQ(n[0][1], -1.0f);
}

TEST(Matrix4, AssigningMatrix3KeepsRowAndColumnThree) {
    Matrix4 m = Matrix4::IDENTITY;
    // Assigning a Matrix3 writes only the upper-left 3x3, so row and column 3 keep the identity's
    // values.
    m = kCounting;
    const Matrix4 expected(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], expected[r][c]) << r << "," << c;

    Matrix4 placed(0, 0, 0, 21, 0, 0, 0, 22, 0, 0, 0, 23, 31, 32, 33, 34);
    placed = Matrix3::IDENTITY;
    // The untouched border entries 21, 31 and 34 survive the assignment.
    EXPECT_EQ(placed[0][3], 21.0f);
    EXPECT_EQ(placed[3][0], 31.0f);
    EXPECT_EQ(placed[3][3], 34.0f);
    EXPECT_EQ(placed[1][1], 1.0f);
}
