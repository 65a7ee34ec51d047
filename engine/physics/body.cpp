// Body: creation on each kind of shape, destruction, and the two callbacks
// through which the world drives a moving body.
#include "physics/body.h"

#include <climits>

#include "physics/physics.h"

namespace {

// Each triangle is three corners of three floats.
constexpr int CORNER_STRIDE = 3 * sizeof(float);
// Floats per face in the flat array, the faceCount × 9 layout of a mesh's collision vertices.
constexpr int FACE_FLOATS = 9;

// The layer counts points and faces in ints.
bool usable(const CollisionFaces& faces) {
    // faceCount × 3 points must fit an int: up to 715827882 faces gives 2147483646. Null vertices
    // pass only with zero faces.
    return faces.faceCount <= uint32_t(INT_MAX / 3) && (faces.vertices || faces.faceCount == 0);
}

}  // namespace

Body::Body(Physics* physics, const Vector3& position, const Vector3& zAxis, const Vector3& size)
    : Body(physics, position, zAxis, Shape::BOX, size, nullptr) {}

Body::Body(Physics* physics, const Vector3& position, const Vector3& radii)
    : Body(physics, position, Vector3::AXIS_Z, Shape::ELLIPSOID, radii, nullptr) {}

Body::Body(Physics* physics, const Vector3& position, const Vector3& zAxis, const CollisionFaces& faces)
    : Body(physics, position, zAxis, Shape::HULL, Vector3::ZERO, &faces) {}

// faces is read only for HULL; the box and ellipsoid constructors pass null. Null physics, a null
// shape or body, or unusable faces throw -1.
Body::Body(Physics* physics, const Vector3& position, const Vector3& zAxis, Shape kind, const Vector3& dimensions,
           const CollisionFaces* faces) {
    if (!physics) {
        throw -1;
    }
    this->physics = physics;
    userFlag = false;
    switch (kind) {
    case Shape::BOX: collision = layer().createBox(world(), dimensions.x, dimensions.y, dimensions.z); break;
    case Shape::ELLIPSOID:
        collision = layer().createEllipsoid(world(), dimensions.x, dimensions.y, dimensions.z);
        break;
    case Shape::HULL:
        if (!usable(*faces)) {
            throw -1;
        }
        collision = layer().createConvexHull(world(), int(faces->faceCount * 3), faces->vertices, CORNER_STRIDE);
        break;
    }
    if (!collision) {
        throw -1;
    }
    // Row 2 takes zAxis below while rows 0 and 1 stay the unit x and y axes; row 3 holds the
    // position.
    Matrix4 placement = Matrix4::IDENTITY;
    // An ellipsoid keeps the plain axes; the others take zAxis as given.
    if (kind != Shape::ELLIPSOID) {
        placement[2][0] = zAxis.x;
        placement[2][1] = zAxis.y;
        placement[2][2] = zAxis.z;
    }
    placement[3][0] = position.x;
    placement[3][1] = position.y;
    placement[3][2] = position.z;
    // The body must exist before any of the calls that follow take it.
    attachBody();
    layer().setMatrix(body, &placement[0][0]);
    layer().setOmega(body, &Vector3::ZERO.x);
    layer().setAutoFreeze(body, false);
    // Zeroed before the callback is registered, since each call adds them as they stand.
    force = Vector3::ZERO;
    torque = Vector3::ZERO;
    layer().setForceAndTorqueCallback(body, applyForceAndTorque);
    layer().setTransformCallback(body, storeTransform);
    layer().setContinuousCollision(body, true);
    layer().setCentreOfMass(body, &Vector3::ZERO.x);
    // Both callbacks find this object through the user data and do nothing when it is null.
    layer().setUserData(body, this);
    readPlacement();
}

// A static body on a collision tree: no force or transform callback is registered, so its
// placement members are read once below and never updated.
Body::Body(Physics* physics, const Vector3& position, const CollisionFaces& faces) {
    if (!physics) {
        throw -1;
    }
    this->physics = physics;
    userFlag = false;
    if (!usable(faces)) {
        throw -1;
    }
    collision = layer().createTree(world());
    if (!collision) {
        throw -1;
    }
    layer().treeBeginBuild(collision);
    for (uint32_t face = 0; face < faces.faceCount; ++face) {
        // Face f starts at float 9f and gives three corners 12 bytes apart; its index is the face
        // id. No face is read when faceCount is 0.
        layer().treeAddFace(collision, 3, faces.vertices + FACE_FLOATS * face, CORNER_STRIDE, int(face));
    }
    layer().treeEndBuild(collision, true);
    attachBody();
    layer().setOmega(body, &Vector3::ZERO.x);
    Matrix4 placement = Matrix4::IDENTITY;
    placement[3][0] = position.x;
    placement[3][1] = position.y;
    placement[3][2] = position.z;
    layer().setMatrix(body, &placement[0][0]);
    force = Vector3::ZERO;
    torque = Vector3::ZERO;
    layer().setUserData(body, this);
    readPlacement();
}

// No separate shape release: attachBody already handed the shape to the body.
Body::~Body() { layer().destroyBody(world(), body); }

rigid::Layer& Body::layer() const { return physics->getLayer(); }

rigid::WorldHandle* Body::world() const { return physics->getWorld(); }

void Body::attachBody() {
    body = layer().createBody(world(), collision);
    // From here the body holds the shape; without a body, releasing it frees it.
    layer().releaseShape(world(), collision);
    if (!body) {
        throw -1;
    }
}

// The members start as the placement the world actually holds, which the
// layer may have straightened from what was handed over.
void Body::readPlacement() {
    float reported[16];
    layer().getMatrix(body, reported);
    copyPlacement(reported);
}

// Run by the world for a moving body; the stored force and torque are added on every call, so a
// value set once keeps acting until changed.
void Body::applyForceAndTorque(rigid::Layer& layer, rigid::BodyHandle* handle) {
    if (auto* self = static_cast<Body*>(layer.getUserData(handle))) {
        layer.addForce(handle, &self->force.x);
        layer.addTorque(handle, &self->torque.x);
    }
}

void Body::storeTransform(rigid::Layer& layer, rigid::BodyHandle* handle, const float* reported) {
    if (auto* self = static_cast<Body*>(layer.getUserData(handle))) {
        self->copyPlacement(reported);
    }
}

// reported is 16 floats, element 4 × row + column; rotation is the upper-left 3 × 3, so
// reported[6] lands at row 1, column 2.
void Body::copyPlacement(const float* reported) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            matrix[row][column] = reported[4 * row + column];
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            rotation[row][column] = reported[4 * row + column];
        }
    }
}
