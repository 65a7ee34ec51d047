// A rigid-body layer that simulates nothing: it writes every call it gets as
// one line ("name arg arg ..."), answers from the little state it keeps, and
// can be told to refuse worlds, shapes or bodies. Its update calls each
// body's force callback, then its transform callback with the matrix the
// body was last given (or the one a test scripts).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "physics/rigid_body_layer.h"

// The public fields are the test's controls and readings: set the refuse flags or contactsToReport
// before the calls they should affect, then read calls, argumentsOf, count or lastBody afterwards.
class RecordingLayer : public rigid::Layer {
public:
    // The object createBody allocates; the layer's body methods static_cast handles back to this
    // type, so only handles from this layer may be passed in.
    struct FakeBody : rigid::BodyHandle {
        // The ones sit at indexes 0, 5, 10 and 15, which is the identity in either row or column
        // order, so getMatrix before any setMatrix returns the identity.
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        void* userData = nullptr;
        // Null means update skips this body in the force pass; the same holds for
        // transformCallback in the transform pass.
        rigid::ForceAndTorqueCallback forceCallback = nullptr;
        rigid::TransformCallback transformCallback = nullptr;
    };

    // One entry per logged call, in call order, each the name followed by its numbers in %g form,
    // such as "setMaterialGroup 3".
    std::vector<std::string> calls;
    // Each refuse flag makes its create methods return nullptr after still logging the call;
    // refuseShape covers all four shape creators.
    bool refuseWorld = false;
    bool refuseShape = false;
    bool refuseBody = false;
    // What collide answers.
    int contactsToReport = 1;

    // The calls whose name is `name`, without the name.
    std::vector<std::string> argumentsOf(const std::string& name) const;
    // The number of logged calls whose name matches exactly; a name followed by anything other
    // than a space counts as a different call.
    int count(const std::string& name) const;
    // The most recently created body still alive, or nullptr. A test can write this body's matrix
    // to script what the next update passes to its transform callback.
    FakeBody* lastBody() const { return bodies.empty() ? nullptr : bodies.back().get(); }

    rigid::WorldHandle* createWorld() override;
    void destroyWorld(rigid::WorldHandle* world) override;
    void setWorldSize(rigid::WorldHandle* world, const float* minCorner, const float* maxCorner) override;
    void setSolverModel(rigid::WorldHandle* world, int model) override;
    void setFrictionModel(rigid::WorldHandle* world, int model) override;
    void update(rigid::WorldHandle* world, float timestep) override;

    int getDefaultMaterialGroup(rigid::WorldHandle* world) override;
    int createMaterialGroup(rigid::WorldHandle* world) override;
    void destroyAllMaterialGroups(rigid::WorldHandle* world) override;
    void setMaterialFriction(rigid::WorldHandle* world, int group0, int group1, float staticFriction,
                             float kineticFriction) override;
    void setMaterialElasticity(rigid::WorldHandle* world, int group0, int group1, float elasticity) override;
    void setMaterialSoftness(rigid::WorldHandle* world, int group0, int group1, float softness) override;
    void clearMaterialCallbacks(rigid::WorldHandle* world, int group0, int group1, void* userData) override;

    int collide(rigid::WorldHandle* world, int maxContacts, rigid::ShapeHandle* shapeA, const float* matrixA,
                rigid::ShapeHandle* shapeB, const float* matrixB, float* contacts, float* normals,
                float* penetrations) override;

    rigid::ShapeHandle* createBox(rigid::WorldHandle* world, float sizeX, float sizeY, float sizeZ) override;
    rigid::ShapeHandle* createEllipsoid(rigid::WorldHandle* world, float radiusX, float radiusY,
                                        float radiusZ) override;
    rigid::ShapeHandle* createConvexHull(rigid::WorldHandle* world, int pointCount, const float* points,
                                         int strideBytes) override;
    rigid::ShapeHandle* createTree(rigid::WorldHandle* world) override;
    void treeBeginBuild(rigid::ShapeHandle* tree) override;
    void treeAddFace(rigid::ShapeHandle* tree, int vertexCount, const float* vertices, int strideBytes,
                     int attribute) override;
    void treeEndBuild(rigid::ShapeHandle* tree, bool optimise) override;
    void releaseShape(rigid::WorldHandle* world, rigid::ShapeHandle* shape) override;

    rigid::BodyHandle* createBody(rigid::WorldHandle* world, rigid::ShapeHandle* shape) override;
    void destroyBody(rigid::WorldHandle* world, rigid::BodyHandle* body) override;
    void setMatrix(rigid::BodyHandle* body, const float* matrix) override;
    void getMatrix(rigid::BodyHandle* body, float* matrix) override;
    void setOmega(rigid::BodyHandle* body, const float* omega) override;
    void setVelocity(rigid::BodyHandle* body, const float* velocity) override;
    void getVelocity(rigid::BodyHandle* body, float* velocity) override;
    void addImpulse(rigid::BodyHandle* body, const float* deltaVelocity, const float* point) override;
    void setMassMatrix(rigid::BodyHandle* body, float mass, float ixx, float iyy, float izz) override;
    void getMassMatrix(rigid::BodyHandle* body, float& mass, float& ixx, float& iyy, float& izz) override;
    void setLinearDamping(rigid::BodyHandle* body, float damping) override;
    void setAngularDamping(rigid::BodyHandle* body, const float* damping) override;
    void addForce(rigid::BodyHandle* body, const float* force) override;
    void addTorque(rigid::BodyHandle* body, const float* torque) override;
    void getForce(rigid::BodyHandle* body, float* force) override;
    void getTorque(rigid::BodyHandle* body, float* torque) override;
    void setForceAndTorqueCallback(rigid::BodyHandle* body, rigid::ForceAndTorqueCallback callback) override;
    void setTransformCallback(rigid::BodyHandle* body, rigid::TransformCallback callback) override;
    void setAutoFreeze(rigid::BodyHandle* body, bool on) override;
    bool getAutoFreeze(rigid::BodyHandle* body) override;
    void setContinuousCollision(rigid::BodyHandle* body, bool on) override;
    void setCentreOfMass(rigid::BodyHandle* body, const float* centre) override;
    void setMaterialGroup(rigid::BodyHandle* body, int group) override;
    void setUserData(rigid::BodyHandle* body, void* userData) override;
    void* getUserData(rigid::BodyHandle* body) override;

    void eulerToMatrix(const float* angles, float* matrix) override;

private:
    // Numbers default to none, for calls logged by name alone.
    void record(const std::string& name, std::initializer_list<float> numbers = {});
    void recordFloats(const std::string& name, const float* values, int count);

    // A value member, so createWorld returns the same address every time and destroyWorld frees
    // nothing.
    rigid::WorldHandle world;
    std::vector<std::unique_ptr<rigid::ShapeHandle>> shapes;
    // Owns every FakeBody in creation order, which is also the order in which update runs their
    // callbacks.
    std::vector<std::unique_ptr<FakeBody>> bodies;
    // Starts at 1 because getDefaultMaterialGroup answers 0, so created groups never reuse that
    // number.
    int groups = 1;
};
