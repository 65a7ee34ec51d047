// The records behind BulletLayer's handles, shared by the bullet_*.cpp files
// and by nothing else.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "physics/rigid_body_layer.h"

namespace rigid::bullet {

// What two material groups do on contact; a pair nobody set behaves like
// this one.
struct MaterialPair {
    float staticFriction = 0.9f;
    float kineticFriction = 0.5f;
    float elasticity = 0.4f;
    float softness = 0.1f;
    void* userData = nullptr;
};

struct World;

struct Shape : ShapeHandle {
    // Tree shapes only: the triangles the shape is built over (declared
    // first so that they outlive the shape).
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
    int references = 1;
};

struct Body : BodyHandle {
    World* world = nullptr;
    Shape* shape = nullptr;
    // Present while the centre of mass is off the body's origin: the shared
    // shape moved so that Bullet's body frame sits at the centre of mass.
    std::unique_ptr<btCompoundShape> offsetShape;
    btVector3 centreOfMass{0, 0, 0};
    btDefaultMotionState motion;
    std::unique_ptr<btRigidBody> rigid;
    float mass = 0;
    btVector3 inertia{0, 0, 0};
    btVector3 angularDamping{0, 0, 0};
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    ForceAndTorqueCallback forceCallback = nullptr;
    TransformCallback transformCallback = nullptr;
    void* userData = nullptr;
    int materialGroup = 0;
    bool continuous = false;
    // Until its first update a static body is placed where it is told;
    // afterwards it is moved there.
    bool stepped = false;
    // The placement last handed to the transform callback.
    btTransform reported = btTransform::getIdentity();

    bool isMoving() const { return mass > 0; }
};

// Bullet's default pools hold 4096 contact manifolds and 4096 collision
// algorithms, about 4 MB that every page of is written when the world is made
// (12 ms here). A world of a few bodies uses a handful; past the pools Bullet
// allocates each further one from the heap, so a larger world still works.
inline btDefaultCollisionConstructionInfo smallCollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct World : WorldHandle {
    btDefaultCollisionConfiguration configuration{smallCollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    std::unique_ptr<btBroadphaseInterface> broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::vector<Body*> bodies;
    int groupCount = 1;
    std::map<std::pair<int, int>, MaterialPair> pairs;

    MaterialPair& pair(int group0, int group1) {
        return pairs[group0 < group1 ? std::make_pair(group0, group1) : std::make_pair(group1, group0)];
    }
};

inline World* world(WorldHandle* handle) { return static_cast<World*>(handle); }
inline Shape* shape(ShapeHandle* handle) { return static_cast<Shape*>(handle); }
inline Body* body(BodyHandle* handle) { return static_cast<Body*>(handle); }

inline btVector3 vector(const float* v) { return btVector3(v[0], v[1], v[2]); }
inline void store(const btVector3& v, float* out) {
    out[0] = float(v.x());
    out[1] = float(v.y());
    out[2] = float(v.z());
}

// Bullet's body frame sits at the centre of mass; callers see the body's own.
inline btTransform callerPlacement(const Body& b, const btTransform& bulletFrame) {
    return bulletFrame * btTransform(btMatrix3x3::getIdentity(), -b.centreOfMass);
}
inline btTransform bulletPlacement(const Body& b, const btTransform& callerFrame) {
    return callerFrame * btTransform(btMatrix3x3::getIdentity(), b.centreOfMass);
}

bool isFinite(const float* values, int count);
// A rigid transform from a 16-float matrix, made orthonormal (see bullet_layer.h).
btTransform transformFromMatrix(const float* matrix);

// Re-adds the body so that Bullet files it again as static or moving and
// refreshes its bounds in the broadphase.
void refile(Body& body);

// Releases one reference; the last one deletes the shape.
void release(Shape* shape);

}  // namespace rigid::bullet
