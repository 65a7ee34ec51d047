// BulletLayer: bodies, their placement, mass, motion and callbacks.
#include <algorithm>
#include <cmath>

#include "physics/bullet_layer.h"
#include "physics/bullet_records.h"

namespace rigid {

using namespace bullet;

namespace {

// Squared length below which an axis counts as missing, so any axis shorter than 1e-6 is treated
// as absent.
constexpr btScalar DEGENERATE_AXIS2 = 1e-12f;
// A body's drag until it is told otherwise.
constexpr float DEFAULT_DAMPING = 0.1f;
// Continuous collision starts when a body moves more than half its thinnest
// extent in a step, and sweeps a sphere well inside that extent.
constexpr btScalar CCD_THRESHOLD_SHARE = 0.5f;
constexpr btScalar CCD_SPHERE_SHARE = 0.4f;

// Negative rates count as 0. The default rate of 0.1 gives a Bullet linear damping of about 0.095.
btScalar linearDampingFor(float rate) { return 1 - std::exp(-std::max(rate, 0.0f)); }

// The compound exists only while the centre of mass is offset. Otherwise Bullet uses the shared
// shape directly.
btCollisionShape* collisionShapeOf(Body& b) {
    return b.offsetShape ? static_cast<btCollisionShape*>(b.offsetShape.get()) : b.shape->shape.get();
}

// Moves Bullet's body to a caller placement at once, without motion.
void teleport(Body& b, const btTransform& caller) {
    // The interpolation transform and the motion state are set as well, so nothing interpolates
    // from the old place. The bounds are refreshed so the broadphase sees the new place before the
    // next step.
    btTransform t = bulletPlacement(b, caller);
    b.rigid->setWorldTransform(t);
    b.rigid->setInterpolationWorldTransform(t);
    b.motion.setWorldTransform(t);
    b.world->dynamics->updateSingleAabb(b.rigid.get());
}

// Static bodies answer with the placement they were last given, which the
// next update moves them to.
btTransform currentPlacement(Body& b) {
    // For a static body the motion state holds the target given by setMatrix, which is where the
    // next update moves it.
    btTransform t = b.rigid->getWorldTransform();
    if (!b.isMoving()) {
        b.motion.getWorldTransform(t);
    }
    return callerPlacement(b, t);
}

}  // namespace

// A count of 0 gives true.
bool bullet::isFinite(const float* values, int count) {
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// Rows 0, 1 and 2 of the matrix are taken as the x, y and z axes, and entries 12 to 14 as the
// origin. Example: x (2, 0, 0), y (0, 0, 0) and z (0, 0, 3) give the axes (1, 0, 0), (0, 1, 0) and
// (0, 0, 1).
btTransform bullet::transformFromMatrix(const float* m) {
    btVector3 x(m[0], m[1], m[2]);
    btVector3 y(m[4], m[5], m[6]);
    btVector3 z(m[8], m[9], m[10]);
    if (z.length2() < DEGENERATE_AXIS2) {
        z = x.cross(y);
    }
    if (z.length2() < DEGENERATE_AXIS2) {
        z = btVector3(0, 0, 1);
    }
    z.normalize();
    // Takes out the part of x along z. If nothing is left, y x z is used, and failing that any
    // vector perpendicular to z.
    x -= z * z.dot(x);
    if (x.length2() < DEGENERATE_AXIS2) {
        x = y.cross(z);
    }
    if (x.length2() < DEGENERATE_AXIS2) {
        btVector3 unused;
        btPlaneSpace1(z, x, unused);
    }
    x.normalize();
    // y is rebuilt from z and x, so the basis is right-handed whatever y was passed in.
    y = z.cross(x);
    // Bullet's basis keeps the axes as columns, so each row given to the constructor here lists
    // one component of all three axes.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, btVector3(m[12], m[13], m[14]));
}

void bullet::refile(Body& b) {
    btDiscreteDynamicsWorld& dynamics = *b.world->dynamics;
    dynamics.removeRigidBody(b.rigid.get());
    // Both flags are cleared first, so a body that has just become moving loses its kinematic
    // flag.
    int flags =
        b.rigid->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!b.isMoving()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    b.rigid->setCollisionFlags(flags);
    dynamics.addRigidBody(b.rigid.get());
}

// Returns null for a tree whose build produced no triangles, because such a shape has no Bullet
// shape. The record stays in a unique_ptr until every step has succeeded.
BodyHandle* BulletLayer::createBody(WorldHandle* handle, ShapeHandle* shapeHandle) {
    World* w = world(handle);
    Shape* s = shape(shapeHandle);
    if (!s || !s->shape) {
        return nullptr;
    }
    auto b = std::make_unique<Body>();
    b->world = w;
    b->shape = s;
    btRigidBody::btRigidBodyConstructionInfo info(0, &b->motion, s->shape.get(), btVector3(0, 0, 0));
    info.m_linearDamping = linearDampingFor(DEFAULT_DAMPING);
    b->rigid = std::make_unique<btRigidBody>(info);
    b->angularDamping = btVector3(DEFAULT_DAMPING, DEFAULT_DAMPING, DEFAULT_DAMPING);
    // The user pointer is the record itself, so code that only sees the btRigidBody can find its
    // Body.
    b->rigid->setUserPointer(b.get());
    // A new body has mass 0, so it starts as a kinematic, static body.
    b->rigid->setCollisionFlags(b->rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    w->dynamics->addRigidBody(b->rigid.get());
    // Each body holds one reference to its shape, and destroyBody gives it back.
    ++s->references;
    w->bodies.push_back(b.get());
    return b.release();
}

void BulletLayer::destroyBody(WorldHandle* handle, BodyHandle* bodyHandle) {
    World* w = world(handle);
    Body* b = body(bodyHandle);
    // The body leaves the Bullet world and the body list before it is deleted, so neither keeps a
    // pointer to freed memory. The shape is released only after the body that uses it is gone.
    w->dynamics->removeRigidBody(b->rigid.get());
    w->bodies.erase(std::remove(w->bodies.begin(), w->bodies.end(), b), w->bodies.end());
    Shape* s = b->shape;
    delete b;
    release(s);
}

void BulletLayer::setMatrix(BodyHandle* handle, const float* matrix) {
    Body* b = body(handle);
    // A matrix with any NaN or infinity is ignored.
    if (!isFinite(matrix, 16)) {
        return;
    }
    btTransform caller = transformFromMatrix(matrix);
    if (b->isMoving() || !b->stepped) {
        teleport(*b, caller);
        // Passing true wakes the body even when it is kinematic, which a plain activate() would
        // not do.
        b->rigid->activate(true);
        return;
    }
    // A static body already in the simulation moves to its new placement
    // during the next update, so that what rests on it is carried along.
    btTransform target = bulletPlacement(*b, caller);
    // Only the motion state's target changes here. The body wakes only when the target differs, so
    // setting the same matrix again does not keep it awake.
    btTransform previous;
    b->motion.getWorldTransform(previous);
    b->motion.setWorldTransform(target);
    if (!(target.getOrigin() == previous.getOrigin() && target.getBasis() == previous.getBasis())) {
        b->rigid->activate(true);
    }
}

void BulletLayer::getMatrix(BodyHandle* handle, float* matrix) {
    btScalar out[16];
    // In the OpenGL layout the x axis sits in entries 0 to 2 and the origin in entries 12 to 14,
    // matching the caller's rows.
    currentPlacement(*body(handle)).getOpenGLMatrix(out);
    std::copy(out, out + 16, matrix);
}

void BulletLayer::setOmega(BodyHandle* handle, const float* omega) {
    Body* b = body(handle);
    b->rigid->setAngularVelocity(vector(omega));
    // A static body keeps the velocity but is not woken.
    if (b->isMoving()) {
        b->rigid->activate();
    }
}

void BulletLayer::setVelocity(BodyHandle* handle, const float* velocity) {
    Body* b = body(handle);
    b->rigid->setLinearVelocity(vector(velocity));
    if (b->isMoving()) {
        b->rigid->activate();
    }
}

void BulletLayer::getVelocity(BodyHandle* handle, float* velocity) {
    store(body(handle)->rigid->getLinearVelocity(), velocity);
}

void BulletLayer::addImpulse(BodyHandle* handle, const float* deltaVelocity, const float* point) {
    Body* b = body(handle);
    if (!b->isMoving()) {
        return;
    }
    btRigidBody& r = *b->rigid;
    // The impulse J at offset p changes the velocity there by K J, with
    // K = I/m - [p] invInertia [p]; solve K J = deltaVelocity.
    btVector3 p = vector(point) - r.getCenterOfMassPosition();
    btMatrix3x3 skew(0, -p.z(), p.y(), p.z(), 0, -p.x(), -p.y(), p.x(), 0);
    btScalar inverseMass = r.getInvMass();
    btMatrix3x3 k = btMatrix3x3(inverseMass, 0, 0, 0, inverseMass, 0, 0, 0, inverseMass) -
                    skew * r.getInvInertiaTensorWorld() * skew;
    btVector3 impulse = k.inverse() * vector(deltaVelocity);
    r.applyImpulse(impulse, p);
    r.activate();
}

void BulletLayer::setMassMatrix(BodyHandle* handle, float mass, float ixx, float iyy, float izz) {
    Body* b = body(handle);
    // Triangle trees cannot move in Bullet; they stay static whatever mass they are given.
    bool moving = std::isfinite(mass) && mass > 0 && !b->shape->shape->isConcave();
    b->mass = moving ? mass : 0;
    btVector3 inertia(ixx, iyy, izz);
    for (int axis = 0; axis < 3; ++axis) {
        // Inertia components that are negative or non-finite become 0, and so do all of them on a
        // static body.
        if (!moving || !std::isfinite(inertia[axis]) || inertia[axis] < 0) {
            inertia[axis] = 0;
        }
    }
    b->inertia = inertia;
    // The placement is read before refile removes and re-adds the body, and teleport puts it back
    // there afterwards.
    btTransform placement = currentPlacement(*b);
    b->rigid->setMassProps(b->mass, inertia);
    b->rigid->updateInertiaTensor();
    refile(*b);
    teleport(*b, placement);
    if (!moving) {
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void BulletLayer::getMassMatrix(BodyHandle* handle, float& mass, float& ixx, float& iyy, float& izz) {
    Body* b = body(handle);
    mass = b->mass;
    ixx = float(b->inertia.x());
    iyy = float(b->inertia.y());
    izz = float(b->inertia.z());
}

// Bullet's own angular damping is passed back unchanged. The per-axis rates are kept in the
// record's angularDamping instead.
void BulletLayer::setLinearDamping(BodyHandle* handle, float damping) {
    btRigidBody& r = *body(handle)->rigid;
    r.setDamping(linearDampingFor(damping), r.getAngularDamping());
}

void BulletLayer::setAngularDamping(BodyHandle* handle, const float* damping) {
    btVector3& rates = body(handle)->angularDamping;
    for (int axis = 0; axis < 3; ++axis) {
        // NaN and negative rates become 0.
        rates[axis] = std::isfinite(damping[axis]) ? std::max(damping[axis], 0.0f) : 0.0f;
    }
}

void BulletLayer::addForce(BodyHandle* handle, const float* force) {
    Body* b = body(handle);
    // Each call adds to the record, so two calls with (1, 0, 0) make getForce report (2, 0, 0).
    b->force += vector(force);
    b->rigid->applyCentralForce(vector(force));
}

void BulletLayer::addTorque(BodyHandle* handle, const float* torque) {
    Body* b = body(handle);
    b->torque += vector(torque);
    b->rigid->applyTorque(vector(torque));
}

void BulletLayer::getForce(BodyHandle* handle, float* force) { store(body(handle)->force, force); }

void BulletLayer::getTorque(BodyHandle* handle, float* torque) { store(body(handle)->torque, torque); }

void BulletLayer::setForceAndTorqueCallback(BodyHandle* handle, ForceAndTorqueCallback callback) {
    body(handle)->forceCallback = callback;
}

void BulletLayer::setTransformCallback(BodyHandle* handle, TransformCallback callback) {
    body(handle)->transformCallback = callback;
}

void BulletLayer::setAutoFreeze(BodyHandle* handle, bool on) {
    btRigidBody& r = *body(handle)->rigid;
    // Turning it on only lifts DISABLE_DEACTIVATION, so a body that is already asleep stays
    // asleep.
    if (on) {
        if (r.getActivationState() == DISABLE_DEACTIVATION) {
            r.forceActivationState(ACTIVE_TAG);
        }
    } else {
        r.forceActivationState(DISABLE_DEACTIVATION);
    }
}

bool BulletLayer::getAutoFreeze(BodyHandle* handle) {
    return body(handle)->rigid->getActivationState() != DISABLE_DEACTIVATION;
}

void BulletLayer::setContinuousCollision(BodyHandle* handle, bool on) {
    Body* b = body(handle);
    btRigidBody& r = *b->rigid;
    // Triangle trees never sweep, and neither does a body with the switch off.
    if (!on || b->shape->shape->isConcave()) {
        r.setCcdMotionThreshold(0);
        r.setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 low, high;
    b->shape->shape->getAabb(btTransform::getIdentity(), low, high);
    btVector3 extent = high - low;
    // Example: a box of sizes 2, 1 and 4 has a thinnest extent of 1, which gives a threshold of
    // 0.5 and a sphere radius of 0.4.
    btScalar thinnest = extent[extent.minAxis()];
    r.setCcdMotionThreshold(thinnest * CCD_THRESHOLD_SHARE);
    r.setCcdSweptSphereRadius(thinnest * CCD_SPHERE_SHARE);
}

void BulletLayer::setCentreOfMass(BodyHandle* handle, const float* centre) {
    Body* b = body(handle);
    btVector3 offset = vector(centre);
    // An offset that is non-finite or unchanged does nothing.
    if (!isFinite(centre, 3) || offset == b->centreOfMass) {
        return;
    }
    // The placement is read with the old offset and reapplied with the new one, so the caller's
    // placement does not change.
    btTransform placement = currentPlacement(*b);
    b->centreOfMass = offset;
    // The old compound lives until the end of the function, after the body has switched shapes and
    // been refiled.
    std::unique_ptr<btCompoundShape> previous = std::move(b->offsetShape);
    if (!offset.isZero()) {
        b->offsetShape = std::make_unique<btCompoundShape>();
        // The child is shifted by minus the offset, so Bullet's body frame sits at the centre of
        // mass.
        b->offsetShape->addChildShape(btTransform(btMatrix3x3::getIdentity(), -offset), b->shape->shape.get());
    }
    b->rigid->setCollisionShape(collisionShapeOf(*b));
    refile(*b);
    teleport(*b, placement);
}

void BulletLayer::setMaterialGroup(BodyHandle* handle, int group) { body(handle)->materialGroup = group; }

void BulletLayer::setUserData(BodyHandle* handle, void* userData) { body(handle)->userData = userData; }

void* BulletLayer::getUserData(BodyHandle* handle) { return body(handle)->userData; }

}  // namespace rigid
