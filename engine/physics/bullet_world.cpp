// BulletLayer: the world, its steps, material pairs and the overlap test.
#include <algorithm>
#include <cmath>

#include "physics/bullet_layer.h"
#include "physics/bullet_records.h"

namespace rigid {

using namespace bullet;

namespace {

constexpr float MIN_STEP = 1.0f / 1000.0f;
constexpr float MAX_STEP = 1.0f / 60.0f;
constexpr int EXACT_SOLVER_ITERATIONS = 20;

// Bullet asks for a contact's friction and restitution through process-wide
// hooks; they answer from the material pair of the two bodies' groups.
const MaterialPair* pairOf(const btCollisionObject* a, const btCollisionObject* b) {
    // The user pointer is expected to hold the Body record; objects that carry none, such as the
    // two temporary objects collide builds, yield null here and send both hooks to their fallback.
    auto* bodyA = static_cast<Body*>(a->getUserPointer());
    auto* bodyB = static_cast<Body*>(b->getUserPointer());
    // Bodies from two different worlds have no shared pair table, so they also take the fallback.
    if (!bodyA || !bodyB || bodyA->world != bodyB->world) {
        return nullptr;
    }
    // The pair is looked up in the first body's world by the two groups; the checks above
    // guarantee both bodies belong to that world.
    return &bodyA->world->pair(bodyA->materialGroup, bodyB->materialGroup);
}

// Bullet's contact has a single friction coefficient, so the pair's static friction is used; the
// kinetic value is stored but never read here. Without a pair, the product of the two objects' own
// friction is used, for example 0.5 * 0.4 = 0.2.
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const MaterialPair* pair = pairOf(a, b);
    return pair ? pair->staticFriction : a->getFriction() * b->getFriction();
}

// Pair elasticity becomes the contact restitution; the fallback multiplies the two objects' own
// restitution.
btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const MaterialPair* pair = pairOf(a, b);
    return pair ? pair->elasticity : a->getRestitution() * b->getRestitution();
}

// Swaps the sweep-and-prune broadphase for one covering the new box. Before a dynamics world
// exists (the first call from createWorld), storing the broadphase is all that is needed.
void setBroadphase(World& w, const btVector3& minCorner, const btVector3& maxCorner) {
    auto broadphase = std::make_unique<btAxisSweep3>(minCorner, maxCorner);
    if (!w.dynamics) {
        w.broadphase = std::move(broadphase);
        return;
    }
    // Every body leaves the dynamics world first so that none keeps a proxy in the old broadphase.
    for (Body* b : w.bodies) {
        w.dynamics->removeRigidBody(b->rigid.get());
    }
    // The dynamics world is pointed at the new broadphase before the assignment below destroys the
    // old one, so it never refers to a freed object.
    w.dynamics->setBroadphase(broadphase.get());
    w.broadphase = std::move(broadphase);
    // refile puts each body back into the world.
    for (Body* b : w.bodies) {
        refile(*b);
    }
}

// Per-axis drag in the body's own frame; Bullet's own angular damping is one
// number for all axes, so it stays at zero and this replaces it.
void dampSpin(Body& b, float dt) {
    // Bodies with no angular damping skip the transform round-trip.
    if (b.angularDamping.isZero()) {
        return;
    }
    const btMatrix3x3& basis = b.rigid->getWorldTransform().getBasis();
    // The transpose of the rotation basis is its inverse, so this gives the spin in the body's own
    // axes.
    btVector3 local = basis.transpose() * b.rigid->getAngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis decays by exp(-rate * dt), which solves dv/dt = -rate * v exactly over the
        // step. For example, a rate of 2 at dt = 1/60 keeps about 96.7% of that axis's spin.
        local[axis] *= std::exp(-b.angularDamping[axis] * dt);
    }
    b.rigid->setAngularVelocity(basis * local);
}

// Exact comparison, so any change in origin or basis, however small, counts as a move.
bool samePlacement(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

}  // namespace

// A function-local static, so every caller in the process shares the same layer.
BulletLayer& processLayer() {
    static BulletLayer layer;
    return layer;
}

WorldHandle* BulletLayer::createWorld() {
    auto w = std::make_unique<World>();
    // A placeholder ±100 box so the dynamics world can be built; Physics replaces it right away
    // through setWorldSize.
    setBroadphase(*w, btVector3(-100, -100, -100), btVector3(100, 100, 100));
    w->dynamics =
        std::make_unique<btDiscreteDynamicsWorld>(&w->dispatcher, w->broadphase.get(), &w->solver, &w->configuration);
    // Gravity stays zero, so any weight has to be applied through the force callbacks.
    w->dynamics->setGravity(btVector3(0, 0, 0));
    // These hooks are process-wide globals; they are set again each time a world is created.
    gCalculateCombinedFrictionCallback = combinedFriction;
    gCalculateCombinedRestitutionCallback = combinedRestitution;
    // The caller owns the returned handle until it passes it to destroyWorld.
    return w.release();
}

void BulletLayer::destroyWorld(WorldHandle* handle) {
    World* w = world(handle);
    // This loop ends only because destroyBody takes the body out of w->bodies.
    while (!w->bodies.empty()) {
        destroyBody(w, w->bodies.back());
    }
    // The dynamics world goes first, while the dispatcher, solver, configuration and broadphase it
    // refers to still exist.
    w->dynamics.reset();
    delete w;
}

void BulletLayer::setWorldSize(WorldHandle* handle, const float* minCorner, const float* maxCorner) {
    btVector3 low = vector(minCorner);
    btVector3 high = vector(maxCorner);
    // The sweep cannot quantise an empty or non-finite box; keep the one there is.
    if (!isFinite(minCorner, 3) || !isFinite(maxCorner, 3) ||
        !(low.x() < high.x() && low.y() < high.y() && low.z() < high.z())) {
        return;
    }
    setBroadphase(*world(handle), low, high);
}

// 0 selects 20 iterations; any other value is clamped to at least one pass, so 2 gives 2 and -3
// gives 1.
void BulletLayer::setSolverModel(WorldHandle* handle, int model) {
    world(handle)->dynamics->getSolverInfo().m_numIterations =
        model == 0 ? EXACT_SOLVER_ITERATIONS : std::max(model, 1);
}

// 0 turns on Bullet's second friction direction; every other value turns it off.
void BulletLayer::setFrictionModel(WorldHandle* handle, int model) {
    int& mode = world(handle)->dynamics->getSolverInfo().m_solverMode;
    if (model == 0) {
        mode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    } else {
        mode &= ~SOLVER_USE_2_FRICTION_DIRECTIONS;
    }
}

void BulletLayer::update(WorldHandle* handle, float timestep) {
    // Step clamping examples: 0.1 becomes 1/60 and 0.0005 becomes 1/1000.
    World* w = world(handle);
    // NaN fails both comparisons and takes the short step.
    float dt = timestep >= MIN_STEP ? std::min(timestep, MAX_STEP) : MIN_STEP;

    // Callbacks may add or remove bodies; walk a copy.
    std::vector<Body*> bodies = w->bodies;
    for (Body* b : bodies) {
        // Force and torque are cleared for every body, static ones included, so getForce reports
        // only what this step's callback added.
        b->force.setZero();
        b->torque.setZero();
        // Only moving bodies get the callback and the per-axis spin damping.
        if (b->isMoving()) {
            if (b->forceCallback) {
                b->forceCallback(*this, b);
            }
            dampSpin(*b, dt);
        }
    }

    // With a maximum of zero substeps, Bullet takes one step of exactly dt and does no
    // interpolation.
    w->dynamics->stepSimulation(dt, 0);

    // This includes any bodies the force callbacks added during this update.
    for (Body* b : w->bodies) {
        b->stepped = true;
    }
    // The list is copied again because the first pass may have changed it.
    bodies = w->bodies;
    for (Body* b : bodies) {
        if (!b->transformCallback) {
            continue;
        }
        btTransform now = callerPlacement(*b, b->rigid->getWorldTransform());
        // The transform callback fires only when the placement differs from the last one reported.
        if (samePlacement(now, b->reported)) {
            continue;
        }
        b->reported = now;
        btScalar matrix[16];
        // Bullet writes a column-major matrix with the translation in elements 12 to 14. The copy
        // below converts btScalar to float.
        now.getOpenGLMatrix(matrix);
        float out[16];
        std::copy(matrix, matrix + 16, out);
        b->transformCallback(*this, b, out);
    }
}

int BulletLayer::getDefaultMaterialGroup(WorldHandle*) { return 0; }

// Post-increment: the current count is the new group's id. After destroyAllMaterialGroups resets
// the count to 1, the next group created is 1.
int BulletLayer::createMaterialGroup(WorldHandle* handle) { return world(handle)->groupCount++; }

void BulletLayer::destroyAllMaterialGroups(WorldHandle* handle) {
    World* w = world(handle);
    // Only the default group 0 remains; every pair setting and every body's group assignment is
    // reset.
    w->groupCount = 1;
    w->pairs.clear();
    for (Body* b : w->bodies) {
        b->materialGroup = 0;
    }
}

void BulletLayer::setMaterialFriction(WorldHandle* handle, int group0, int group1, float staticFriction,
                                      float kineticFriction) {
    MaterialPair& pair = world(handle)->pair(group0, group1);
    pair.staticFriction = staticFriction;
    // Only staticFriction and elasticity are read by the contact hooks above; kinetic friction,
    // softness and userData are stored for the pair only.
    pair.kineticFriction = kineticFriction;
}

void BulletLayer::setMaterialElasticity(WorldHandle* handle, int group0, int group1, float elasticity) {
    world(handle)->pair(group0, group1).elasticity = elasticity;
}

void BulletLayer::setMaterialSoftness(WorldHandle* handle, int group0, int group1, float softness) {
    world(handle)->pair(group0, group1).softness = softness;
}

void BulletLayer::clearMaterialCallbacks(WorldHandle* handle, int group0, int group1, void* userData) {
    world(handle)->pair(group0, group1).userData = userData;
}

namespace {

// Writes penetrating points into the caller's three arrays, in the order Bullet reports them, and
// stops after maxContacts.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
    int maxContacts;
    float* contacts;
    float* normals;
    float* penetrations;
    int count = 0;

    TouchCollector(int maxContacts, float* contacts, float* normals, float* penetrations)
        : maxContacts(maxContacts), contacts(contacts), normals(normals), penetrations(penetrations) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // The closest-points query also reports near misses.
        if (point.getDistance() >= 0 || count >= maxContacts) {
            // Bullet ignores the return value of this callback; it is zero on every path.
            return 0;
        }
        store(point.getPositionWorldOnB(), contacts + 3 * count);
        store(point.m_normalWorldOnB, normals + 3 * count);
        // The distance is negative when the shapes overlap, so negating it gives a positive depth.
        penetrations[count] = float(-point.getDistance());
        ++count;
        return 0;
    }
};

}  // namespace

int BulletLayer::collide(WorldHandle* handle, int maxContacts, ShapeHandle* shapeA, const float* matrixA,
                         ShapeHandle* shapeB, const float* matrixB, float* contacts, float* normals,
                         float* penetrations) {
    // With no room for results or a missing shape, the method returns 0 and never touches the
    // output arrays.
    if (maxContacts <= 0 || !shape(shapeA)->shape || !shape(shapeB)->shape) {
        return 0;
    }
    // These are stack-local objects that are never added to the world; contactPairTest uses only
    // the world's dispatcher to test them against each other.
    btCollisionObject a;
    a.setCollisionShape(shape(shapeA)->shape.get());
    a.setWorldTransform(transformFromMatrix(matrixA));
    btCollisionObject b;
    b.setCollisionShape(shape(shapeB)->shape.get());
    b.setWorldTransform(transformFromMatrix(matrixB));
    TouchCollector collector(maxContacts, contacts, normals, penetrations);
    world(handle)->dynamics->contactPairTest(&a, &b, collector);
    return collector.count;
}

void BulletLayer::eulerToMatrix(const float* angles, float* matrix) {
    btMatrix3x3 basis;
    // Bullet's setEulerZYX takes the x, y and z angles in that order; the translation stays zero.
    basis.setEulerZYX(angles[0], angles[1], angles[2]);
    btScalar out[16];
    btTransform(basis).getOpenGLMatrix(out);
    std::copy(out, out + 16, matrix);
}

}  // namespace rigid
