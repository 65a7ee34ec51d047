// Physics and Body on the real Bullet layer: the demo's coins in their
// container, stepping, forces, and the overlap test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "coin_scene.h"

namespace {

// Row r's first three entries; row 3 of a placement is the position.
Vector3 row(const Matrix4& m, int r) { return Vector3(m[r][0], m[r][1], m[r][2]); }

// The only test in this program that uses the process's own layer.
TEST(BulletScene, TheProcessHasOneWorldEver) {
    {
        // Without a layer argument, Physics uses the process layer. A second world throws while
        // the first exists, and it still throws after the first is gone.
        Physics world(Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT);
        EXPECT_EQ(&world.getLayer(), &rigid::processLayer());
        EXPECT_THROW(Physics(Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT), int);
    }
    EXPECT_THROW(Physics(Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT), int);
}

// Coins weigh 0.75 each, and the container has zero mass.
TEST(BulletScene, CoinsStartFlatWithTheirPlacementStraightened) {
    CoinScene scene;
    // zAxis (0, -1, 0) with the x and y rows left as they are is no rotation;
    // the world keeps z and x and makes y from them: a coin lying flat.
    Matrix4 placement = scene.coins[0]->getMatrix();
    EXPECT_EQ(row(placement, 0), Vector3(1, 0, 0));
    EXPECT_EQ(row(placement, 1), Vector3(0, 0, 1));
    EXPECT_EQ(row(placement, 2), Vector3(0, -1, 0));
    EXPECT_EQ(row(placement, 3), Vector3(0.5f, 0, 0));
    EXPECT_EQ(scene.coins[0]->getMass(), 0.75f);
    EXPECT_EQ(scene.container->getMass(), 0.0f);
}

// 600 steps of 1/60 is ten seconds. A coin at rest sits half its thickness above the floor, and
// entry [2][1] near ±1 means its z row, its face normal, is vertical.
TEST(BulletScene, CoinsComeToRestOnTheFloor) {
    CoinScene scene;
    for (int step = 0; step < 600; ++step) {
        scene.physics.update(1.0f / 60.0f);
    }
    const float restingHeight = -scenes::CONTAINER_HALF_SIZE + scenes::COIN_THICKNESS / 2;
    for (auto& coin : scene.coins) {
        Vector3 p = coin->getPosition();
        EXPECT_NEAR(p.y, restingHeight, 0.005f);
        EXPECT_LT(std::fabs(p.x), 1.0f);
        EXPECT_LT(std::fabs(p.z), 1.0f);
        EXPECT_GT(std::fabs(coin->getMatrix()[2][1]), 0.99f) << "coin not lying flat";
        EXPECT_LT(coin->getVelocity().length(), 0.01f);
    }
}

// Each coin's position is expressed in the container's turned frame, and every coordinate must
// stay within the half size at every step. The furthest distance travelled shows that the walls
// actually carried the coins.
TEST(BulletScene, TurningContainerTumblesCoinsAndNeverLetsThemOut) {
    CoinScene scene;
    float furthest = 0;
    Vector3 starts[3];
    for (int i = 0; i < 3; ++i) {
        starts[i] = scene.coins[i]->getPosition();
    }
    for (int step = 0; step < 3600; ++step) {
        scene.turnAndStep();
        Matrix4 placement = scenes::containerPlacement(scene.theta);
        for (int i = 0; i < 3; ++i) {
            Vector3 local = scenes::intoFrame(placement, scene.coins[i]->getPosition());
            float outermost = std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)});
            ASSERT_LT(outermost, scenes::CONTAINER_HALF_SIZE) << "coin " << i << " out at step " << step;
            furthest = std::max(furthest, (scene.coins[i]->getPosition() - starts[i]).length());
        }
    }
    // Resting coins that the walls did not carry would stay near the floor's middle.
    EXPECT_GT(furthest, 1.0f);
}

// applied is the step the world really takes: 16.7 is cut to 1/60, while 0.0001, 0 and NaN are
// raised to 0.001. One step sets the velocity first and then moves by it, so for mass 0.75 at 1/60
// the velocity is −0.0222 and the drop is 0.00037. The force is still set after the step.
TEST(BulletScene, StepVelocityFollowsForceOverMassWithClampedSteps) {
    struct Case {
        float mass;
        float timestep;
        float applied;
    };
    const Case cases[] = {
        {0.75f, 1.0f / 60.0f, 1.0f / 60.0f},
        {3.0f, 1.0f / 60.0f, 1.0f / 60.0f},
        {0.75f, 0.005f, 0.005f},
        // The demo's milliseconds.
        {0.75f, 16.7f, 1.0f / 60.0f},
        {0.75f, 0.0001f, 0.001f},
        {0.75f, 0.0f, 0.001f},
        {0.75f, std::nanf(""), 0.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << " step " << c.timestep);
        // A fresh layer and world for each case, so no case inherits an earlier body or step.
        rigid::BulletLayer layer;
        Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT);
        Body box(&physics, Vector3(0, 10, 0), Vector3::AXIS_Z, Vector3(1, 1, 1));
        box.setMass(c.mass, 1, 1, 1);
        box.setLinearDamping(0);
        box.setForce(Vector3(0, -1, 0));
        physics.update(c.timestep);
        EXPECT_EQ(box.getForce(), Vector3(0, -1, 0));
        EXPECT_NEAR(box.getVelocity().y, -c.applied / c.mass, 1e-6f);
        EXPECT_NEAR(box.getPosition().y, 10 - c.applied * c.applied / c.mass, 1e-5f);
    }
}

// A rate of 0.3 over 60 steps of 1/60, one second in all, leaves e^−0.3 ≈ 0.741 of the velocity.
TEST(BulletScene, LinearDampingIsADragRatePerSecond) {
    rigid::BulletLayer layer;
    Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT);
    Body box(&physics, Vector3(0, 0, 0), Vector3::AXIS_Z, Vector3(1, 1, 1));
    box.setMass(1, 1, 1, 1);
    box.setLinearDamping(0.3f);
    box.setVelocity(Vector3(1, 0, 0));
    for (int step = 0; step < 60; ++step) {
        physics.update(1.0f / 60.0f);
    }
    EXPECT_NEAR(box.getVelocity().x, std::exp(-0.3f), 1e-3f);
}

// A small box on a static slab, pulled down and sideways by a force that
// leans 20 degrees off the vertical.
struct SlabScene {
    // Member order matters: the layer, then the world, then the bodies that need both. The slab's
    // size of 1 is its full height, so its top is at 0.5 and the 0.2 box rests with its centre at
    // 0.6.
    rigid::BulletLayer layer;
    Physics physics{layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT};
    Body slab{&physics, Vector3(0, 0, 0), Vector3::AXIS_Z, Vector3(10, 1, 10)};
    Body box;

    // The box starts height above the slab's top.
    explicit SlabScene(float height)
        : box(&physics, Vector3(0, 0.6f + height, 0), Vector3::AXIS_Z, Vector3(0.2f, 0.2f, 0.2f)) {
        // Zero mass makes the slab static.
        slab.setMass(0, 0, 0, 0);
        box.setMass(1, 0.2f, 0.2f, 0.2f);
        box.setLinearDamping(0);
        const float lean = 20 * float(M_PI) / 180;
        // The unit force leans sideways by sin 20° ≈ 0.342 and presses down with cos 20° ≈ 0.940.
        box.setForce(Vector3(std::sin(lean), -std::cos(lean), 0));
    }
};

TEST(BulletScene, DefaultPairFrictionDecidesWhetherABoxSlides) {
    // tan 20 degrees is 0.36: static friction 0.5 holds the box, 0.1 does not.
    struct Case {
        float friction;
        bool slides;
    };
    for (const Case& c : {Case{0.5f, false}, Case{0.1f, true}}) {
        SCOPED_TRACE(c.friction);
        SlabScene scene(0);
        int group = scene.physics.getDefaultMaterial();
        // Construction already gives the default pair 0.5, so only the other case sets it.
        if (c.friction != 0.5f) {
            scene.physics.setDefaultFriction(group, group, c.friction, c.friction);
        }
        for (int step = 0; step < 120; ++step) {
            scene.physics.update(1.0f / 60.0f);
        }
        EXPECT_EQ(scene.box.getPosition().x > 0.05f, c.slides) << scene.box.getPosition().x;
    }
}

TEST(BulletScene, DefaultPairElasticityDecidesWhetherABoxBounces) {
    struct Case {
        float elasticity;
        bool bounces;
    };
    // The box falls one unit under a straight-down force; it counts as bouncing only if it moves
    // upward faster than 0.5 within three seconds.
    for (const Case& c : {Case{0.0f, false}, Case{0.8f, true}}) {
        SCOPED_TRACE(c.elasticity);
        SlabScene scene(1);
        scene.box.setForce(Vector3(0, -1, 0));
        int group = scene.physics.getDefaultMaterial();
        scene.physics.setDefaultElasticity(group, group, c.elasticity);
        float fastestUp = 0;
        for (int step = 0; step < 180; ++step) {
            scene.physics.update(1.0f / 60.0f);
            fastestUp = std::max(fastestUp, scene.box.getVelocity().y);
        }
        EXPECT_EQ(fastestUp > 0.5f, c.bounces) << fastestUp;
    }
}

// Each case is tested in both orders, and the answer must be the same either way.
TEST(BulletScene, CollideTellsWhetherShapesTouchAtTheirPositions) {
    struct Case {
        const char* what;
        bool spheres;
        Vector3 second;
        float turn;
        bool touching;
    };
    const Case cases[] = {
        {"boxes apart", false, Vector3(3, 0, 0), 0, false},
        {"boxes overlapping", false, Vector3(0.9f, 0, 0), 0, true},
        {"spheres apart", true, Vector3(2.5f, 0, 0), 0, false},
        {"spheres overlapping", true, Vector3(1.5f, 0, 0), 0, true},
        {"spheres overlapping, turned", true, Vector3(1.5f, 0, 0), 0.7f, true},
        {"spheres overlapping, turned further", true, Vector3(0, 1.5f, 0), 2.0f, true},
        {"long boxes apart, turned towards each other", false, Vector3(0, 2.5f, 0), float(M_PI / 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rigid::BulletLayer layer;
        Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), 0);
        auto make = [&](const Vector3& at) {
            if (c.spheres) {
                return std::make_unique<Body>(&physics, at, Vector3(1, 1, 1));
            }
            // Long along x: turned a quarter about z, the first would reach the second.
            float length = c.turn != 0 ? 4.0f : 1.0f;
            return std::make_unique<Body>(&physics, at, Vector3::AXIS_Z, Vector3(length, 1, 1));
        };
        std::unique_ptr<Body> a = make(Vector3::ZERO);
        std::unique_ptr<Body> b = make(c.second);
        // The mass and the step bring the new rotation back into the body's matrix, which the
        // assert checks. The results stay as listed because collide places each shape at its
        // position only, so the long boxes remain apart.
        if (c.turn != 0) {
            Matrix3 turn;
            turn.fromAxisAngle(Vector3::AXIS_Z, c.turn);
            a->setMass(1, 1, 1, 1);
            a->setRotation(turn.transpose());
            physics.update(1.0f / 60.0f);
            ASSERT_NE(a->getMatrix()[0][0], 1.0f) << "the turn did not reach the body";
        }
        EXPECT_EQ(physics.collide(*a, *b), c.touching);
        EXPECT_EQ(physics.collide(*b, *a), c.touching);
    }
}

// The radii are (2, 0.5, 1), and the probe's radius is 0.25, so contact ends at 2.25, 0.75 and
// 1.25 along each axis; every pair of cases straddles one of these limits.
TEST(BulletScene, EllipsoidReachesItsOwnRadiusOnEachAxis) {
    rigid::BulletLayer layer;
    Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), 0);
    Body ellipsoid(&physics, Vector3::ZERO, Vector3(2, 0.5f, 1));
    Body probe(&physics, Vector3::ZERO, Vector3(0.25f, 0.25f, 0.25f));
    struct Case {
        Vector3 at;
        bool touching;
    };
    const Case cases[] = {
        {Vector3(2.2f, 0, 0), true},  {Vector3(2.3f, 0, 0), false}, {Vector3(0, 0.7f, 0), true},
        {Vector3(0, 0.8f, 0), false}, {Vector3(0, 0, 1.2f), true},  {Vector3(0, 0, 1.3f), false},
    };
    for (const Case& c : cases) {
        probe.setPosition(c.at);
        EXPECT_EQ(physics.collide(ellipsoid, probe), c.touching) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
}

TEST(BulletScene, CollideBetweenCoinAndContainer) {
    CoinScene scene;
    // The coin at the centre touches no wall; moved onto the floor it does.
    EXPECT_FALSE(scene.physics.collide(*scene.coins[2], *scene.container));
    // Lowered to −0.98, the coin reaches the container's floor.
    scene.coins[2]->setPosition(0, -0.98f, 0);
    EXPECT_TRUE(scene.physics.collide(*scene.coins[2], *scene.container));
}

// A box with zero width, a negative radius, a hull from one flat triangle, a NaN coordinate, a
// tree whose corners all coincide, and a tree with no faces all throw.
TEST(BulletScene, UnusableShapesThrow) {
    rigid::BulletLayer layer;
    Physics physics(layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), 0);
    const float flat[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float zeros[27] = {};
    const float notANumber[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, std::nanf(""), 1, 1, 1, 0,
                                1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1};
    EXPECT_THROW(Body(&physics, Vector3::ZERO, Vector3::AXIS_Z, Vector3(0, 1, 1)), int);
    EXPECT_THROW(Body(&physics, Vector3::ZERO, Vector3(1, -1, 1)), int);
    EXPECT_THROW(Body(&physics, Vector3::ZERO, Vector3::AXIS_Z, CollisionFaces{flat, 1}), int);
    EXPECT_THROW(Body(&physics, Vector3::ZERO, Vector3::AXIS_Z, CollisionFaces{notANumber, 3}), int);
    EXPECT_THROW(Body(&physics, Vector3::ZERO, CollisionFaces{zeros, 3}), int);
    EXPECT_THROW(Body(&physics, Vector3::ZERO, CollisionFaces{zeros, 0}), int);
}

}  // namespace
