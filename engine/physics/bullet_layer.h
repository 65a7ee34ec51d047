// The rigid-body layer over Bullet's discrete dynamics world.
//
// How the layer's meanings map onto Bullet:
// - world size: the bounds of an axis-sweep broadphase (a 200-unit cube round
//   the origin until the caller sizes the world);
// - solver model 0: 20 solver iterations; n > 0: n iterations. Friction model
//   0: two friction directions per contact; 1: Bullet's single direction.
//   A world that is never told keeps Bullet's defaults;
// - update: the step is clamped into 1/1000 s .. 1/60 s and taken as one
//   variable-length substep, so bodies end each update exactly where Bullet
//   put them; world gravity is zero, every force comes from the callbacks;
// - material pairs: Bullet has one friction coefficient, so a pair's static
//   friction is the one used (it decides when a resting body starts to slide);
//   elasticity is the pair's restitution. Softness is kept with the pair but
//   Bullet's contacts have no per-pair counterpart: its global error
//   reduction applies to every pair;
// - damping: a drag rate k (dv/dt = -k v) becomes Bullet's linear damping
//   1 - e^-k; angular damping is applied per body axis before each step,
//   multiplying the body-frame angular velocity by e^(-k dt) on each axis;
// - a new body has a drag of 0.1 on every axis;
// - static bodies are Bullet kinematic objects: a matrix set after the first
//   update is a target that the next update moves the body to, with the
//   matching velocity, so that bodies resting on it are carried and pushed;
// - incoming matrices are made orthonormal, keeping row 2 (the z axis) and
//   then the direction of row 0, because a degenerate rotation turns into an
//   arbitrary one after a step;
// - convex hulls are shrunk by their collision margin (0.01) so that they
//   rest on their true surface; tree faces without area are skipped;
// - the overlap test is Bullet's closest-points query, keeping points closer
//   than zero.
#pragma once

#include "physics/rigid_body_layer.h"

namespace rigid {

class BulletLayer : public Layer {
public:
    WorldHandle* createWorld() override;
    void destroyWorld(WorldHandle* world) override;
    void setWorldSize(WorldHandle* world, const float* minCorner, const float* maxCorner) override;
    void setSolverModel(WorldHandle* world, int model) override;
    void setFrictionModel(WorldHandle* world, int model) override;
    void update(WorldHandle* world, float timestep) override;

    int getDefaultMaterialGroup(WorldHandle* world) override;
    int createMaterialGroup(WorldHandle* world) override;
    void destroyAllMaterialGroups(WorldHandle* world) override;
    void setMaterialFriction(WorldHandle* world, int group0, int group1, float staticFriction,
                             float kineticFriction) override;
    void setMaterialElasticity(WorldHandle* world, int group0, int group1, float elasticity) override;
    void setMaterialSoftness(WorldHandle* world, int group0, int group1, float softness) override;
    void clearMaterialCallbacks(WorldHandle* world, int group0, int group1, void* userData) override;

    int collide(WorldHandle* world, int maxContacts, ShapeHandle* shapeA, const float* matrixA, ShapeHandle* shapeB,
                const float* matrixB, float* contacts, float* normals, float* penetrations) override;

    ShapeHandle* createBox(WorldHandle* world, float sizeX, float sizeY, float sizeZ) override;
    ShapeHandle* createEllipsoid(WorldHandle* world, float radiusX, float radiusY, float radiusZ) override;
    ShapeHandle* createConvexHull(WorldHandle* world, int pointCount, const float* points, int strideBytes) override;
    ShapeHandle* createTree(WorldHandle* world) override;
    void treeBeginBuild(ShapeHandle* tree) override;
    void treeAddFace(ShapeHandle* tree, int vertexCount, const float* vertices, int strideBytes,
                     int attribute) override;
    void treeEndBuild(ShapeHandle* tree, bool optimise) override;
    void releaseShape(WorldHandle* world, ShapeHandle* shape) override;

    BodyHandle* createBody(WorldHandle* world, ShapeHandle* shape) override;
    void destroyBody(WorldHandle* world, BodyHandle* body) override;
    void setMatrix(BodyHandle* body, const float* matrix) override;
    void getMatrix(BodyHandle* body, float* matrix) override;
    void setOmega(BodyHandle* body, const float* omega) override;
    void setVelocity(BodyHandle* body, const float* velocity) override;
    void getVelocity(BodyHandle* body, float* velocity) override;
    void addImpulse(BodyHandle* body, const float* deltaVelocity, const float* point) override;
    void setMassMatrix(BodyHandle* body, float mass, float ixx, float iyy, float izz) override;
    void getMassMatrix(BodyHandle* body, float& mass, float& ixx, float& iyy, float& izz) override;
    void setLinearDamping(BodyHandle* body, float damping) override;
    void setAngularDamping(BodyHandle* body, const float* damping) override;
    void addForce(BodyHandle* body, const float* force) override;
    void addTorque(BodyHandle* body, const float* torque) override;
    void getForce(BodyHandle* body, float* force) override;
    void getTorque(BodyHandle* body, float* torque) override;
    void setForceAndTorqueCallback(BodyHandle* body, ForceAndTorqueCallback callback) override;
    void setTransformCallback(BodyHandle* body, TransformCallback callback) override;
    void setAutoFreeze(BodyHandle* body, bool on) override;
    bool getAutoFreeze(BodyHandle* body) override;
    void setContinuousCollision(BodyHandle* body, bool on) override;
    void setCentreOfMass(BodyHandle* body, const float* centre) override;
    void setMaterialGroup(BodyHandle* body, int group) override;
    void setUserData(BodyHandle* body, void* userData) override;
    void* getUserData(BodyHandle* body) override;

    void eulerToMatrix(const float* angles, float* matrix) override;
};

// The process's own layer, which Physics uses unless given another.
BulletLayer& processLayer();

}  // namespace rigid
