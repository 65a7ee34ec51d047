// The rigid-body layer: the calls Physics and Body make on a rigid-body
// library, in the shape the engine was designed around (a world with a size
// and solver settings, material pairs, shapes that bodies share by reference,
// bodies with per-step force and transform callbacks, an overlap test).
// BulletLayer implements it over Bullet; tests substitute a recording fake.
//
// Conventions shared by every implementation:
// - vectors are three consecutive floats;
// - matrices are 16 floats with the body's axes in rows 0-2 and its position
//   in row 3 (OpenGL's column-major layout of a rigid transform);
// - update's time step is in seconds;
// - a shape starts with one reference, held by its creator; createBody takes
//   another, and releaseShape drops the creator's.
#pragma once

namespace rigid {

// Opaque handles. Each implementation derives its own records from these and
// hands out pointers to them.
struct WorldHandle {};
struct ShapeHandle {};
struct BodyHandle {};

class Layer;

// Called for every moving body during each update, before the body is
// integrated: the place to add the step's force and torque.
using ForceAndTorqueCallback = void (*)(Layer& layer, BodyHandle* body);
// Called after each update for every body that moved, with its new matrix.
using TransformCallback = void (*)(Layer& layer, BodyHandle* body, const float* matrix);

class Layer {
public:
    virtual ~Layer() = default;

    // A layer serves one world in its lifetime; Physics keeps the mark here so
    // that the rule follows the library, not the C++ object in front of it.
    bool hasMadeWorld() const { return madeWorld; }
    void noteWorldMade() { madeWorld = true; }

    // ---- world ----
    // Null when the library cannot make a world.
    virtual WorldHandle* createWorld() = 0;
    virtual void destroyWorld(WorldHandle* world) = 0;
    virtual void setWorldSize(WorldHandle* world, const float* minCorner, const float* maxCorner) = 0;
    // 0 = exact; n > 0 = iterative with n passes.
    virtual void setSolverModel(WorldHandle* world, int model) = 0;
    // 0 = exact; 1 = adaptive.
    virtual void setFrictionModel(WorldHandle* world, int model) = 0;
    virtual void update(WorldHandle* world, float timestep) = 0;

    // ---- material groups and pairs ----
    virtual int getDefaultMaterialGroup(WorldHandle* world) = 0;
    virtual int createMaterialGroup(WorldHandle* world) = 0;
    // Forgets every group but the default and every pair setting.
    virtual void destroyAllMaterialGroups(WorldHandle* world) = 0;
    virtual void setMaterialFriction(WorldHandle* world, int group0, int group1, float staticFriction,
                                     float kineticFriction) = 0;
    virtual void setMaterialElasticity(WorldHandle* world, int group0, int group1, float elasticity) = 0;
    virtual void setMaterialSoftness(WorldHandle* world, int group0, int group1, float softness) = 0;
    // Leaves the pair without contact callbacks, keeping userData with it.
    virtual void clearMaterialCallbacks(WorldHandle* world, int group0, int group1, void* userData) = 0;

    // ---- overlap test ----
    // Places the two shapes at the two matrices and writes up to maxContacts
    // touching points (positions and normals, three floats each, and
    // penetration depths). Returns how many it wrote.
    virtual int collide(WorldHandle* world, int maxContacts, ShapeHandle* shapeA, const float* matrixA,
                        ShapeHandle* shapeB, const float* matrixB, float* contacts, float* normals,
                        float* penetrations) = 0;

    // ---- shapes; each returns null when the library refuses the shape ----
    // Full edge lengths, centred on the body.
    virtual ShapeHandle* createBox(WorldHandle* world, float sizeX, float sizeY, float sizeZ) = 0;
    virtual ShapeHandle* createEllipsoid(WorldHandle* world, float radiusX, float radiusY, float radiusZ) = 0;
    // pointCount points, each three floats, strideBytes apart.
    virtual ShapeHandle* createConvexHull(WorldHandle* world, int pointCount, const float* points, int strideBytes) = 0;
    // A static triangle soup, filled between treeBeginBuild and treeEndBuild.
    virtual ShapeHandle* createTree(WorldHandle* world) = 0;
    virtual void treeBeginBuild(ShapeHandle* tree) = 0;
    // One polygon of vertexCount corners (a fan from the first), each three
    // floats strideBytes apart; attribute identifies the face.
    virtual void treeAddFace(ShapeHandle* tree, int vertexCount, const float* vertices, int strideBytes,
                             int attribute) = 0;
    virtual void treeEndBuild(ShapeHandle* tree, bool optimise) = 0;
    virtual void releaseShape(WorldHandle* world, ShapeHandle* shape) = 0;

    // ---- bodies ----
    // A new body has no mass (it does not move), the identity matrix, and no
    // callbacks. Null when the library refuses the body.
    virtual BodyHandle* createBody(WorldHandle* world, ShapeHandle* shape) = 0;
    virtual void destroyBody(WorldHandle* world, BodyHandle* body) = 0;
    virtual void setMatrix(BodyHandle* body, const float* matrix) = 0;
    virtual void getMatrix(BodyHandle* body, float* matrix) = 0;
    virtual void setOmega(BodyHandle* body, const float* omega) = 0;
    virtual void setVelocity(BodyHandle* body, const float* velocity) = 0;
    virtual void getVelocity(BodyHandle* body, float* velocity) = 0;
    // Velocity change at a point in world space, applied as an impulse there.
    virtual void addImpulse(BodyHandle* body, const float* deltaVelocity, const float* point) = 0;
    // Mass 0 makes the body static; a static body whose matrix is set keeps
    // that placement and carries what rests on it as it moves.
    virtual void setMassMatrix(BodyHandle* body, float mass, float ixx, float iyy, float izz) = 0;
    virtual void getMassMatrix(BodyHandle* body, float& mass, float& ixx, float& iyy, float& izz) = 0;
    // Drag rates per second: dv/dt = -damping * v, per body axis for the angular one.
    virtual void setLinearDamping(BodyHandle* body, float damping) = 0;
    virtual void setAngularDamping(BodyHandle* body, const float* damping) = 0;
    // Only meaningful inside the force and torque callback.
    virtual void addForce(BodyHandle* body, const float* force) = 0;
    virtual void addTorque(BodyHandle* body, const float* torque) = 0;
    // What the callback added during the last update.
    virtual void getForce(BodyHandle* body, float* force) = 0;
    virtual void getTorque(BodyHandle* body, float* torque) = 0;
    virtual void setForceAndTorqueCallback(BodyHandle* body, ForceAndTorqueCallback callback) = 0;
    virtual void setTransformCallback(BodyHandle* body, TransformCallback callback) = 0;
    // Whether the body may fall asleep while it rests.
    virtual void setAutoFreeze(BodyHandle* body, bool on) = 0;
    virtual bool getAutoFreeze(BodyHandle* body) = 0;
    // Sweeps fast bodies so that they cannot pass through thin walls.
    virtual void setContinuousCollision(BodyHandle* body, bool on) = 0;
    // In the body's own frame.
    virtual void setCentreOfMass(BodyHandle* body, const float* centre) = 0;
    virtual void setMaterialGroup(BodyHandle* body, int group) = 0;
    virtual void setUserData(BodyHandle* body, void* userData) = 0;
    virtual void* getUserData(BodyHandle* body) = 0;

    // Rotation matrix (rows as axes, position zero) turning about x, then y,
    // then z by the given radians.
    virtual void eulerToMatrix(const float* angles, float* matrix) = 0;

private:
    bool madeWorld = false;
};

}  // namespace rigid
