// Body: mass, motion, placement and switches after creation.
#include "physics/body.h"

#include "physics/physics.h"

// With mass 12 and sizes 1, 2, 3 this gives ixx 13, iyy 10 and izz 5. BulletLayer turns a
// non-finite or non-positive mass, or any mass on a triangle tree, into a static body with zero
// inertia.
void Body::setMass(float mass, float sizeX, float sizeY, float sizeZ) {
    // The inertia of a solid box of those sizes.
    float ixx = mass * (sizeY * sizeY + sizeZ * sizeZ) / 12.0f;
    float iyy = mass * (sizeX * sizeX + sizeZ * sizeZ) / 12.0f;
    float izz = mass * (sizeX * sizeX + sizeY * sizeY) / 12.0f;
    layer().setMassMatrix(body, mass, ixx, iyy, izz);
}

// Answers with what the layer stored, so under BulletLayer a body that was made static reads back
// 0 whatever mass was asked for.
float Body::getMass() const {
    float mass, ixx, iyy, izz;
    layer().getMassMatrix(body, mass, ixx, iyy, izz);
    return mass;
}

void Body::setLinearDamping(float damping) { layer().setLinearDamping(body, damping); }

void Body::setAngularDamping(float x, float y, float z) { setAngularDamping(Vector3(x, y, z)); }

void Body::setAngularDamping(const Vector3& damping) { layer().setAngularDamping(body, &damping.x); }

Vector3 Body::getForce() const {
    Vector3 applied;
    layer().getForce(body, &applied.x);
    return applied;
}

Vector3 Body::getTorque() const {
    Vector3 applied;
    layer().getTorque(body, &applied.x);
    return applied;
}

void Body::setVelocity(const Vector3& velocity) { layer().setVelocity(body, &velocity.x); }

Vector3 Body::getVelocity() const {
    Vector3 velocity;
    layer().getVelocity(body, &velocity.x);
    return velocity;
}

// The point is row 3 of the member, so after setPosition it is the new position even before the
// next step. BulletLayer ignores impulses on static bodies.
void Body::addImpulse(const Vector3& deltaVelocity) {
    Vector3 position = getPosition();
    layer().addImpulse(body, &deltaVelocity.x, &position.x);
}

void Body::setMatrix(const Matrix4& placement) { layer().setMatrix(body, &placement[0][0]); }

void Body::setPosition(float x, float y, float z) { setPosition(Vector3(x, y, z)); }

void Body::setPosition(const Vector3& position) {
    // The member goes over whole, so the last reported rotation is kept.
    matrix[3][0] = position.x;
    matrix[3][1] = position.y;
    matrix[3][2] = position.z;
    layer().setMatrix(body, &matrix[0][0]);
}

// Unlike setPosition, this leaves the member as it was, so getMatrix and getPosition keep the old
// placement until the world reports the new one.
void Body::setRotation(const Matrix3& newRotation) {
    Matrix4 placement = matrix;
    placement = newRotation;
    layer().setMatrix(body, &placement[0][0]);
}

// The layer fills a 16-float matrix. Its upper-left 3 x 3 block, entry 4 * row + column, becomes
// the rotation member that getRotation and getOrientation read.
void Body::setEulerAngles(const Vector3& angles) {
    float turned[16];
    layer().eulerToMatrix(&angles.x, turned);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            rotation[row][column] = turned[4 * row + column];
        }
    }
}

Quaternion Body::getOrientation() const {
    Quaternion orientation;
    orientation.fromRotationMatrix(rotation);
    return orientation;
}

// For an identity placement getNegatedAxisZ gives (0, 0, -1). The normalise takes any length out
// of the reported row.
Vector3 Body::negatedAxis(int row) const {
    Vector3 axis(-matrix[row][0], -matrix[row][1], -matrix[row][2]);
    axis.normalize();
    return axis;
}

void Body::setAutoFreeze(bool on) { layer().setAutoFreeze(body, on); }

int Body::getAutoFreeze() const { return layer().getAutoFreeze(body) ? 1 : 0; }

// Each call makes a further group in the world and moves the body into it.
void Body::createMaterialGroup() {
    materialGroup = layer().createMaterialGroup(world());
    layer().setMaterialGroup(body, materialGroup);
}

void Body::setUserData(void* userData) { layer().setUserData(body, userData); }
