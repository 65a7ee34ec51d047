// Physics: the process's one rigid-body world. Bodies (body.h) are created in
// it and must be destroyed before it. Only one world can ever be made over a
// layer, even after the first is destroyed; the engine runs one layer per
// process, so that is one world per process.
//
// Every constructor failure throws int -1: a second world, a world box that
// is empty or not finite, or a layer that makes no world.
#pragma once

#include "math/vector3.h"
#include "physics/rigid_body_layer.h"

class Body;

enum PhysicsFlags : int {
    // Iterative solver with two passes, adaptive friction.
    PHYS_FAST = 0x1,
    // Exact solver and friction; ignored when PHYS_FAST is set.
    PHYS_EXACT = 0x2,
};

class Physics {
public:
    // A world spanning minCorner..maxCorner over the process's Bullet layer.
    Physics(const Vector3& minCorner, const Vector3& maxCorner, int flags);
    // The same over any layer (tests hand in a recording one).
    Physics(rigid::Layer& layer, const Vector3& minCorner, const Vector3& maxCorner, int flags);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Seconds; the layer keeps each step within 1/1000 s .. 1/60 s.
    void update(float timestep);

    int getDefaultMaterial() const { return defaultMaterial; }
    void setDefaultFriction(int id0, int id1, float staticFriction, float kineticFriction);
    void setDefaultSoftness(int id0, int id1, float softness);
    void setDefaultElasticity(int id0, int id1, float elasticity);
    void resetCollisionCallbacks(int id0, int id1, void* userData);

    // Whether the two bodies' shapes touch when placed at the two bodies'
    // positions; their rotations are not used.
    bool collide(Body& a, Body& b);

    rigid::Layer& getLayer() const { return layer; }
    rigid::WorldHandle* getWorld() const { return world; }

private:
    rigid::Layer& layer;
    rigid::WorldHandle* world = nullptr;
    int defaultMaterial = 0;
};
