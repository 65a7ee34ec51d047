// The calls Body makes on its rigid-body layer, checked on a recording one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/body.h"
#include "physics/physics.h"
#include "physics/recording_layer.h"

namespace {

using Calls = std::vector<std::string>;

// Each test gets a fresh RecordingLayer and a Physics built on it, so every call a test checks
// comes from the Body code it runs and from nothing left behind by another test.
class BodyCalls : public ::testing::Test {
protected:
    RecordingLayer layer;
    // The layer is declared above physics, so it is built first and the world is created on a
    // layer that already exists; swapping the two members would hand Physics a layer that has not
    // been constructed yet.
    Physics physics{layer, Vector3(-500, -500, -500), Vector3(500, 500, 500), PHYS_EXACT};

    // Faces whose corners count up from 0, so each face is recognisable.
    static std::vector<float> countingFaces(uint32_t faceCount) {
        // Nine floats per face, three corners of three coordinates, numbered 0, 1, 2 and so on; 4
        // faces give 36 floats, the last corner being 33, 34, 35.
        std::vector<float> vertices(faceCount * 9);
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = float(i);
        }
        return vertices;
    }

    // The members are built before SetUp runs, so clearing here drops the world-construction calls
    // and leaves only what each test's Bodies cause.
    void SetUp() override { layer.calls.clear(); }
};

// The hull receives every corner as a point: 4 faces times 3 corners is 12 points, and the
// recording shows the last point, 33 34 35. The placement puts zAxis (0, -1, 0) into the third
// row, leaves the x and y rows as identity and writes the position into the fourth row. The centre
// of mass is set after the callbacks, and the placement is read back last.
TEST_F(BodyCalls, CoinHullHandsOverItsTrianglesAndPlacement) {
    std::vector<float> faces = countingFaces(4);
    Body coin(&physics, Vector3(0.5f, 0, 0), Vector3(0, -1, 0), CollisionFaces{faces.data(), 4});
    EXPECT_EQ(layer.calls, (Calls{
                               "createConvexHull 12 12 33 34 35",
                               "createBody",
                               "releaseShape",
                               "setMatrix 1 0 0 0 0 1 0 0 0 -1 0 0 0.5 0 0 1",
                               "setOmega 0 0 0",
                               "setAutoFreeze 0",
                               "setForceAndTorqueCallback",
                               "setTransformCallback",
                               "setContinuousCollision 1",
                               "setCentreOfMass 0 0 0",
                               "setUserData",
                               "getMatrix",
                           }));
    // The body's user data points back at its Body object.
    EXPECT_EQ(layer.lastBody()->userData, &coin);
}

// A box passes its three sizes to createBox, and a sphere passes its three radii to
// createEllipsoid.
TEST_F(BodyCalls, BoxAndSphereShapesAndPlacements) {
    Body box(&physics, Vector3(4, 5, 6), Vector3(0, 0, 2), Vector3(1, 2, 3));
    Body sphere(&physics, Vector3(1, 2, 3), Vector3(0.5f, 0.25f, 2));
    EXPECT_EQ(layer.argumentsOf("createBox"), Calls{"1 2 3"});
    EXPECT_EQ(layer.argumentsOf("createEllipsoid"), Calls{"0.5 0.25 2"});
    // zAxis is taken as given, not normalised; the sphere keeps the identity axes.
    EXPECT_EQ(layer.argumentsOf("setMatrix"),
              (Calls{"1 0 0 0 0 1 0 0 0 0 2 0 4 5 6 1", "1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1"}));
    EXPECT_EQ(sphere.getPosition(), Vector3(1, 2, 3));
}

// A tree gets each face with its index. The recording holds the first and third corners: face 2,
// for example, starts at float 18, so its line reads 3 12 2 18 19 20 24 25 26.
TEST_F(BodyCalls, TreeAddsEveryFaceWithItsIndexAndNoMovingBodySettings) {
    std::vector<float> faces = countingFaces(100);
    Body tree(&physics, Vector3(0, 0, 0), CollisionFaces{faces.data(), 100});

    Calls added = layer.argumentsOf("treeAddFace");
    ASSERT_EQ(added.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        float first = float(9 * i);
        char expected[128];
        std::snprintf(expected, sizeof expected, "3 12 %d %g %g %g %g %g %g", i, first, first + 1, first + 2, first + 6,
                      first + 7, first + 8);
        EXPECT_EQ(added[i], expected);
    }
    // Without the face calls, the tree gets no auto-freeze, force or transform callback,
    // continuous collision or centre of mass, and its setOmega comes before setMatrix, the other
    // way round from the hull.
    Calls order;
    for (const std::string& call : layer.calls) {
        if (call.rfind("treeAddFace", 0) != 0) {
            order.push_back(call);
        }
    }
    EXPECT_EQ(order, (Calls{
                         "createTree",
                         "treeBeginBuild",
                         "treeEndBuild 1",
                         "createBody",
                         "releaseShape",
                         "setOmega 0 0 0",
                         "setMatrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
                         "setUserData",
                         "getMatrix",
                     }));
}

// A null Physics, a null Mesh or a null face pointer throws before the layer is called at all.
TEST_F(BodyCalls, FailuresThrowAndLeaveNoShapeBehind) {
    std::vector<float> faces = countingFaces(4);
    EXPECT_THROW(Body(nullptr, Vector3(0, 0, 0), Vector3(1, 1, 1)), int);
    EXPECT_THROW(Body(nullptr, Vector3(0, 0, 0), CollisionFaces{faces.data(), 4}), int);
    EXPECT_THROW(Body(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), static_cast<Mesh*>(nullptr)), int);
    EXPECT_THROW(Body(&physics, Vector3(0, 0, 0), CollisionFaces{nullptr, 4}), int);
    EXPECT_TRUE(layer.calls.empty());

    // A refused shape throws before any body is asked for.
    layer.refuseShape = true;
    EXPECT_THROW(Body(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1)), int);
    EXPECT_THROW(Body(&physics, Vector3(0, 0, 0), CollisionFaces{faces.data(), 4}), int);
    EXPECT_EQ(layer.count("createBody"), 0);

    layer.refuseShape = false;
    // A refused body throws status -1, and the hull is still released after the failed createBody,
    // so no shape stays alive.
    layer.refuseBody = true;
    layer.calls.clear();
    try {
        Body(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), CollisionFaces{faces.data(), 4});
        FAIL() << "a refused body was accepted";
    } catch (int status) {
        EXPECT_EQ(status, -1);
    }
    EXPECT_EQ(layer.calls, (Calls{"createConvexHull 12 12 33 34 35", "createBody", "releaseShape"}));
}

// setForce and setTorque only store the values; the callback applies them inside each update. The
// tree installs no force callback, so only the coin's stored force and torque arrive.
TEST_F(BodyCalls, ForceIsAppliedByTheCallbackAtEachStepOnly) {
    std::vector<float> faces = countingFaces(4);
    Body coin(&physics, Vector3(0, 0, 0), Vector3(0, -1, 0), CollisionFaces{faces.data(), 4});
    Body tree(&physics, Vector3(0, 0, 0), CollisionFaces{faces.data(), 4});
    layer.calls.clear();

    coin.setForce(Vector3(0, -1, 0));
    coin.setTorque(Vector3(0.5f, 0, 0));
    EXPECT_TRUE(layer.calls.empty());

    physics.update(1.0f / 60.0f);
    physics.update(1.0f / 60.0f);
    // One body with callbacks, two steps.
    EXPECT_EQ(layer.argumentsOf("addForce"), (Calls{"0 -1 0", "0 -1 0"}));
    EXPECT_EQ(layer.argumentsOf("addTorque"), (Calls{"0.5 0 0", "0.5 0 0"}));
}

// Writing into the recorded body's matrix stands for what a step reports. The update's transform
// callback copies it into the Body, so getMatrix, getRotation and getPosition all reflect it, and
// getNegatedAxisX is minus row 0, (0, -1, 0).
TEST_F(BodyCalls, TransformCallbackRefreshesMatrixAndRotation) {
    Body box(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
    const float turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    std::copy(turned, turned + 16, layer.lastBody()->matrix);
    physics.update(1.0f / 60.0f);

    Matrix4 matrix = box.getMatrix();
    EXPECT_TRUE(std::equal(turned, turned + 16, &matrix[0][0]));
    EXPECT_EQ(box.getRotation()[0][1], 1.0f);
    EXPECT_EQ(box.getRotation()[1][0], -1.0f);
    EXPECT_EQ(box.getPosition(), Vector3(7, 8, 9));
    EXPECT_EQ(box.getNegatedAxisX(), Vector3(0, -1, 0));
}

TEST_F(BodyCalls, MassUsesSolidBoxInertia) {
    Body box(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
    layer.calls.clear();
    box.setMass(0.75f, 2, 0.2f, 2);
    box.setMass(0, 0, 0, 0);
    EXPECT_EQ(layer.argumentsOf("setMassMatrix"), (Calls{"0.75 0.2525 0.5 0.2525", "0 0 0 0"}));
    EXPECT_EQ(box.getMass(), 0.75f);
}

// setPosition updates the member and sends the current rotation together with the new position.
// setMatrix forwards the matrix without touching the members. setRotation sends the new rows with
// the stored position 1 2 3, not the identity position just sent, and leaves the rotation member
// as it was.
TEST_F(BodyCalls, PlacementSettersKeepMemberAndWorldInStep) {
    Body box(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
    // A rotation that only a step could have reported.
    const float turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    std::copy(turned, turned + 16, layer.lastBody()->matrix);
    physics.update(1.0f / 60.0f);
    layer.calls.clear();

    box.setPosition(1, 2, 3);
    EXPECT_EQ(box.getPosition(), Vector3(1, 2, 3));
    box.setMatrix(Matrix4::IDENTITY);
    EXPECT_EQ(box.getPosition(), Vector3(1, 2, 3)) << "setMatrix must leave the member alone";
    box.setRotation(Matrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));
    EXPECT_EQ(box.getRotation()[0][1], 1.0f) << "setRotation must leave the members alone";

    EXPECT_EQ(layer.argumentsOf("setMatrix"), (Calls{
                                                  "0 1 0 0 -1 0 0 0 0 0 1 0 1 2 3 1",
                                                  "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
                                                  "0 0 1 0 0 1 0 0 -1 0 0 0 1 2 3 1",
                                              }));
}

// addImpulse applies at the body's stored position, (2, 0, 0) here. createMaterialGroup assigns
// the new group to the body and keeps its number.
TEST_F(BodyCalls, ControlPassThrough) {
    Body box(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
    box.setPosition(Vector3(2, 0, 0));
    layer.calls.clear();

    box.setLinearDamping(0.3f);
    box.setAngularDamping(Vector3(0.1f, 0.2f, 0.3f));
    box.setVelocity(Vector3(1, 2, 3));
    box.addImpulse(Vector3(0, 4, 0));
    box.setAutoFreeze(true);
    box.createMaterialGroup();
    EXPECT_EQ(layer.calls, (Calls{
                               "setLinearDamping 0.3",
                               "setAngularDamping 0.1 0.2 0.3",
                               "setVelocity 1 2 3",
                               "addImpulse 0 4 0 2 0 0",
                               "setAutoFreeze 1",
                               "createMaterialGroup",
                               "setMaterialGroup 1",
                           }));
    EXPECT_EQ(box.getMaterialGroup(), 1);
}

// The rotation member takes whatever eulerToMatrix returned, while getMatrix still shows the
// identity placement, because no setMatrix reaches the layer.
TEST_F(BodyCalls, EulerAnglesSetOnlyTheRotationMember) {
    Body box(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
    layer.calls.clear();
    box.setEulerAngles(Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(layer.calls, Calls{"eulerToMatrix 0.1 0.2 0.3"});
    EXPECT_EQ(box.getRotation()[0][0], 1.0f);
    EXPECT_EQ(box.getRotation()[2][2], 3.0f);
    EXPECT_EQ(box.getMatrix()[2][2], 1.0f);
}

// Leaving scope destroys the body once, with no other call.
TEST_F(BodyCalls, DestructionDestroysTheBody) {
    {
        Body box(&physics, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1));
        layer.calls.clear();
    }
    EXPECT_EQ(layer.calls, Calls{"destroyBody"});
}

}  // namespace
