// Physics: world creation, its default material pair, stepping and the overlap test.
#include "physics/physics.h"

#include <cmath>

#include "math/matrix4.h"
#include "physics/bullet_layer.h"
#include "physics/body.h"

namespace {

// Two solver passes for PHYS_FAST.
constexpr int FAST_SOLVER = 2;
constexpr int ADAPTIVE_FRICTION = 1;
// 0 selects exact for both the solver model and the friction model.
constexpr int EXACT_MODEL = 0;
// Capacity of the scratch arrays in collide; only whether the count is above zero is used.
constexpr int COLLIDE_CONTACTS = 2;

}  // namespace

Physics::Physics(const Vector3& minCorner, const Vector3& maxCorner, int flags)
    : Physics(rigid::processLayer(), minCorner, maxCorner, flags) {}

Physics::Physics(rigid::Layer& layer, const Vector3& minCorner, const Vector3& maxCorner, int flags) : layer(layer) {
    // Checked first, so a second world throws before anything is created.
    if (layer.hasMadeWorld()) {
        throw -1;
    }
    // An empty or non-finite box has no broadphase to build.
    if (!(minCorner < maxCorner) || !std::isfinite(minCorner.lengthSquared()) ||
        !std::isfinite(maxCorner.lengthSquared())) {
        throw -1;
    }
    world = layer.createWorld();
    if (!world) {
        throw -1;
    }
    layer.setWorldSize(world, &minCorner.x, &maxCorner.x);
    // PHYS_FAST takes precedence; with neither flag set, the layer keeps its own defaults.
    if (flags & PHYS_FAST) {
        layer.setSolverModel(world, FAST_SOLVER);
        layer.setFrictionModel(world, ADAPTIVE_FRICTION);
    } else if (flags & PHYS_EXACT) {
        layer.setSolverModel(world, EXACT_MODEL);
        layer.setFrictionModel(world, EXACT_MODEL);
    }
    int id = layer.getDefaultMaterialGroup(world);
    // The default group's pair with itself gets static friction 0.5, kinetic friction 0.1, no
    // bounce and softness 1.
    layer.setMaterialFriction(world, id, id, 0.5f, 0.1f);
    layer.setMaterialElasticity(world, id, id, 0.0f);
    layer.setMaterialSoftness(world, id, id, 1.0f);
    layer.clearMaterialCallbacks(world, id, id, nullptr);
    defaultMaterial = id;
    // The mark is set only once construction has succeeded, so a throw above leaves the layer free
    // to make a world.
    layer.noteWorldMade();
}

Physics::~Physics() {
    layer.destroyAllMaterialGroups(world);
    layer.destroyWorld(world);
}

void Physics::update(float timestep) { layer.update(world, timestep); }

void Physics::setDefaultFriction(int id0, int id1, float staticFriction, float kineticFriction) {
    layer.setMaterialFriction(world, id0, id1, staticFriction, kineticFriction);
}

void Physics::setDefaultSoftness(int id0, int id1, float softness) {
    layer.setMaterialSoftness(world, id0, id1, softness);
}

void Physics::setDefaultElasticity(int id0, int id1, float elasticity) {
    layer.setMaterialElasticity(world, id0, id1, elasticity);
}

void Physics::resetCollisionCallbacks(int id0, int id1, void* userData) {
    layer.clearMaterialCallbacks(world, id0, id1, userData);
}

bool Physics::collide(Body& a, Body& b) {
    // Only row 3, the position, is filled in; the rotation stays identity.
    Matrix4 placementA = Matrix4::IDENTITY;
    Matrix4 placementB = Matrix4::IDENTITY;
    Vector3 positionA = a.getPosition();
    Vector3 positionB = b.getPosition();
    for (int i = 0; i < 3; ++i) {
        placementA[3][i] = positionA[i];
        placementB[3][i] = positionB[i];
    }
    float contacts[COLLIDE_CONTACTS * 3];
    float normals[COLLIDE_CONTACTS * 3];
    float penetrations[COLLIDE_CONTACTS];
    // The contact data is thrown away; only the count matters.
    return layer.collide(world, COLLIDE_CONTACTS, a.getCollision(), &placementA[0][0], b.getCollision(),
                         &placementB[0][0], contacts, normals, penetrations) > 0;
}
