// The calls Physics makes on its rigid-body layer, checked on a recording one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/body.h"
#include "physics/physics.h"
#include "physics/recording_layer.h"

namespace {

using Calls = std::vector<std::string>;

const Vector3 WORLD_MIN(-500, -500, -500);
const Vector3 WORLD_MAX(500, 500, 500);

// Construction sizes the world, picks the models, and then gives the default group 0 paired with
// itself a friction of 0.5 and 0.1, an elasticity of 0, a softness of 1 and no callbacks.
TEST(PhysicsCalls, ConstructionSizesTheWorldAndSetsTheDefaultPair) {
    RecordingLayer layer;
    Physics physics(layer, WORLD_MIN, WORLD_MAX, PHYS_EXACT);
    EXPECT_EQ(layer.calls, (Calls{
                               "createWorld",
                               "setWorldSize -500 -500 -500 500 500 500",
                               "setSolverModel 0",
                               "setFrictionModel 0",
                               "getDefaultMaterialGroup",
                               "setMaterialFriction 0 0 0.5 0.1",
                               "setMaterialElasticity 0 0 0",
                               "setMaterialSoftness 0 0 1",
                               "clearMaterialCallbacks 0 0 0",
                           }));
    EXPECT_EQ(physics.getDefaultMaterial(), 0);
}

TEST(PhysicsCalls, FlagsSelectTheSolverAndFrictionModels) {
    struct Case {
        int flags;
        Calls solver;
        Calls friction;
    };
    // PHYS_FAST wins when both flags are set, and flags of 0 leave both models at the layer's own
    // setting.
    const Case cases[] = {
        {PHYS_FAST, {"2"}, {"1"}},
        {PHYS_EXACT, {"0"}, {"0"}},
        {PHYS_FAST | PHYS_EXACT, {"2"}, {"1"}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        RecordingLayer layer;
        Physics physics(layer, WORLD_MIN, WORLD_MAX, c.flags);
        EXPECT_EQ(layer.argumentsOf("setSolverModel"), c.solver);
        EXPECT_EQ(layer.argumentsOf("setFrictionModel"), c.friction);
    }
}

// A layer carries at most one world ever: a second attempt throws −1, both while the first world
// lives and after it is destroyed, without any call reaching the layer.
TEST(PhysicsCalls, OnlyOneWorldEverWithoutAskingTheLayerAgain) {
    RecordingLayer layer;
    {
        Physics first(layer, WORLD_MIN, WORLD_MAX, PHYS_EXACT);
        size_t before = layer.calls.size();
        EXPECT_THROW(Physics(layer, WORLD_MIN, WORLD_MAX, PHYS_EXACT), int);
        EXPECT_EQ(layer.calls.size(), before);
    }
    size_t afterDestruction = layer.calls.size();
    try {
        Physics again(layer, WORLD_MIN, WORLD_MAX, PHYS_EXACT);
        FAIL() << "a second world was made";
    } catch (int status) {
        EXPECT_EQ(status, -1);
    }
    EXPECT_EQ(layer.calls.size(), afterDestruction);
}

TEST(PhysicsCalls, UnusableWorldBoxThrowsWithoutAskingTheLayer) {
    const float nan = std::nanf("");
    // Reversed corners, a box with zero thickness, NaN and infinity are all rejected before the
    // layer is asked for anything.
    const Vector3 corners[][2] = {
        {WORLD_MAX, WORLD_MIN},
        {Vector3(-1, -1, -1), Vector3(1, -1, 1)},
        {Vector3(-1, nan, -1), Vector3(1, 1, 1)},
        {Vector3(-1, -1, -1), Vector3(1, 1, INFINITY)},
    };
    for (const auto& box : corners) {
        RecordingLayer layer;
        EXPECT_THROW(Physics(layer, box[0], box[1], 0), int);
        EXPECT_TRUE(layer.calls.empty());
    }
}

// A refused world does not count as the layer's one world, so the next attempt succeeds.
TEST(PhysicsCalls, RefusedWorldThrowsAndLeavesTheNextAttemptFree) {
    RecordingLayer layer;
    layer.refuseWorld = true;
    EXPECT_THROW(Physics(layer, WORLD_MIN, WORLD_MAX, 0), int);
    EXPECT_EQ(layer.calls, Calls{"createWorld"});
    layer.refuseWorld = false;
    EXPECT_NO_THROW(Physics(layer, WORLD_MIN, WORLD_MAX, 0));
}

TEST(PhysicsCalls, DestructionForgetsGroupsThenTheWorld) {
    RecordingLayer layer;
    { Physics physics(layer, WORLD_MIN, WORLD_MAX, 0); }
    // Groups are destroyed before the world, as the last two calls.
    Calls tail(layer.calls.end() - 2, layer.calls.end());
    EXPECT_EQ(tail, (Calls{"destroyAllMaterialGroups", "destroyWorld"}));
}

TEST(PhysicsCalls, PassThroughOperations) {
    RecordingLayer layer;
    Physics physics(layer, WORLD_MIN, WORLD_MAX, 0);
    layer.calls.clear();
    // The step reaches the layer unchanged; the clamping seen in the Bullet scenes happens in the
    // layer.
    physics.update(16.5f);
    physics.setDefaultFriction(1, 2, 0.7f, 0.3f);
    physics.setDefaultSoftness(1, 2, 0.25f);
    physics.setDefaultElasticity(2, 1, 0.5f);
    int marker = 0;
    // A non-null pointer is passed as 1.
    physics.resetCollisionCallbacks(3, 4, &marker);
    EXPECT_EQ(layer.calls, (Calls{
                               "update 16.5",
                               "setMaterialFriction 1 2 0.7 0.3",
                               "setMaterialSoftness 1 2 0.25",
                               "setMaterialElasticity 2 1 0.5",
                               "clearMaterialCallbacks 3 4 1",
                           }));
}

// The placement given to collide keeps only each body's position, under an identity rotation.
// Neither a's zAxis nor b's turned matrix reaches the matrices sent.
TEST(PhysicsCalls, CollidePlacesShapesAtPositionsOnlyAndReportsAnyContact) {
    RecordingLayer layer;
    Physics physics(layer, WORLD_MIN, WORLD_MAX, 0);
    Body a(&physics, Vector3(1, 2, 3), Vector3(0, 1, 0), Vector3(1, 1, 1));
    Body b(&physics, Vector3(-4, 5, 6), Vector3(1, 1, 1));
    // A turned placement, as a step would report it: its rotation must not reach the test.
    layer.lastBody()->matrix[0] = 0;
    layer.lastBody()->matrix[1] = 1;
    physics.update(0.01f);
    layer.calls.clear();

    EXPECT_TRUE(physics.collide(a, b));
    EXPECT_EQ(layer.argumentsOf("collide"), Calls{"2"});
    EXPECT_EQ(layer.argumentsOf("collide.matrixA"), Calls{"1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1"});
    EXPECT_EQ(layer.argumentsOf("collide.matrixB"), Calls{"1 0 0 0 0 1 0 0 0 0 1 0 -4 5 6 1"});

    // With no contacts reported, collide returns false.
    layer.contactsToReport = 0;
    EXPECT_FALSE(physics.collide(a, b));
}

}  // namespace
