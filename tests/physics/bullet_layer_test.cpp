// BulletLayer calls that Physics and Body do not reach on their own.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/bullet_layer.h"

namespace {

class BulletLayerTest : public ::testing::Test {
protected:
    rigid::BulletLayer layer;
    rigid::WorldHandle* world = layer.createWorld();
    rigid::ShapeHandle* cube = layer.createBox(world, 1, 1, 1);
    rigid::BodyHandle* body = layer.createBody(world, cube);

    void SetUp() override {
        ASSERT_NE(body, nullptr);
        layer.releaseShape(world, cube);
        // Equal inertia on all axes: a free spin keeps its axis.
        layer.setMassMatrix(body, 1, 1, 1, 1);
        const float none[3] = {0, 0, 0};
        layer.setAngularDamping(body, none);
        layer.setLinearDamping(body, 0);
    }

    void TearDown() override { layer.destroyWorld(world); }

    void runOneSecond() {
        for (int step = 0; step < 60; ++step) {
            layer.update(world, 1.0f / 60.0f);
        }
    }

    float matrixAt(int index) {
        float matrix[16];
        layer.getMatrix(body, matrix);
        return matrix[index];
    }
};

TEST_F(BulletLayerTest, AngularDampingActsPerBodyAxis) {
    const float damping[3] = {0.3f, 0.0f, 1.0f};
    layer.setAngularDamping(body, damping);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        layer.setMatrix(body, identity);
        float omega[3] = {0, 0, 0};
        omega[axis] = 2;
        layer.setOmega(body, omega);
        runOneSecond();
        // A spin 2 e^-kt about one body axis turns the others by
        // 2 (1 - e^-k) / k in a second (2 when k is 0).
        int other = (axis + 1) % 3;
        float cosine = matrixAt(4 * other + other);
        float k = damping[axis];
        float expected = k > 0 ? 2 * (1 - std::exp(-k)) / k : 2;
        EXPECT_NEAR(std::acos(cosine), expected, 0.02f);
    }
}

TEST_F(BulletLayerTest, CentreOfMassKeepsThePlacementAndIsWhatTheBodySpinsAbout) {
    const float centre[3] = {0.5f, 0, 0};
    layer.setCentreOfMass(body, centre);
    EXPECT_EQ(matrixAt(12), 0.0f);
    const float omega[3] = {0, 0, float(M_PI)};
    layer.setOmega(body, omega);
    runOneSecond();
    // Half a turn about the centre of mass at (0.5, 0, 0) carries the origin to (1, 0, 0).
    EXPECT_NEAR(matrixAt(12), 1.0f, 0.01f);
    EXPECT_NEAR(matrixAt(13), 0.0f, 0.01f);
    EXPECT_NEAR(matrixAt(0), -1.0f, 0.01f);
}

TEST_F(BulletLayerTest, ImpulseChangesTheVelocityAtItsPoint) {
    struct Case {
        float point[3];
    };
    const Case cases[] = {{{0, 0, 0}}, {{0.5f, 0.5f, 0}}};
    for (const Case& c : cases) {
        const float still[3] = {0, 0, 0};
        layer.setVelocity(body, still);
        layer.setOmega(body, still);
        const float delta[3] = {0, 2, 0};
        layer.addImpulse(body, delta, c.point);
        float velocity[3];
        layer.getVelocity(body, velocity);
        if (c.point[0] == 0) {
            EXPECT_NEAR(velocity[1], 2.0f, 1e-5f);
        } else {
            // Off the centre part of the change is spin, so the centre moves less.
            EXPECT_GT(velocity[1], 0.0f);
            EXPECT_LT(velocity[1], 2.0f);
        }
    }
}

TEST_F(BulletLayerTest, EulerAnglesTurnAboutXThenYThenZ) {
    const float angles[3] = {float(M_PI / 2), 0, float(M_PI / 2)};
    float m[16];
    layer.eulerToMatrix(angles, m);
    // x axis: turned by z only, to +y. y axis: to +z by x, then stays. z axis: to -y by x, then to +x by z.
    const float expected[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(m[4 * r + c], expected[r][c], 1e-6f) << r << "," << c;
        }
    }
    EXPECT_EQ(m[15], 1.0f);
}

TEST_F(BulletLayerTest, AutoFreezeSwitches) {
    layer.setAutoFreeze(body, false);
    EXPECT_FALSE(layer.getAutoFreeze(body));
    layer.setAutoFreeze(body, true);
    EXPECT_TRUE(layer.getAutoFreeze(body));
}

}  // namespace
