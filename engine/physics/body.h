// Body: one rigid body in a Physics world, built on a box, an ellipsoid, the
// convex hull of a Mesh or a static triangle tree of a Mesh. Moving bodies
// (box, ellipsoid, hull) carry a constant force and torque that the world
// applies at every step, and keep the placement the world reports after each
// step, so drawing code reads it without asking the world.
//
// Matrices hold the body's axes in rows 0-2 and its position in row 3.
// The layer's user data of a body is the Body itself: the callbacks find
// their Body through it, so setUserData with anything else breaks them.
//
// Every constructor failure throws int -1. A Body must be destroyed before
// its world.
#pragma once

#include <cstdint>

#include "math/matrix3.h"
#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "physics/rigid_body_layer.h"

class Mesh;
class Physics;

// A triangle array as a Mesh keeps it: faceCount x 9 floats, three corners
// (x, y, z) per triangle.
struct CollisionFaces {
    const float* vertices;
    uint32_t faceCount;
};

class Body {
public:
    // ---- creation (body.cpp, body_mesh.cpp) ----
    // zAxis becomes row 2 of the initial placement as given; rows 0 and 1
    // stay the x and y axes.
    Body(Physics* physics, const Vector3& position, const Vector3& zAxis, const Vector3& size);
    // An ellipsoid with three radii.
    Body(Physics* physics, const Vector3& position, const Vector3& radii);
    // The convex hull of every triangle of the mesh.
    Body(Physics* physics, const Vector3& position, const Vector3& zAxis, Mesh* mesh);
    Body(Physics* physics, const Vector3& position, const Vector3& zAxis, const CollisionFaces& faces);
    // A static tree of every triangle of the mesh, in the mesh file's coordinates.
    Body(Physics* physics, const Vector3& position, Mesh* mesh);
    Body(Physics* physics, const Vector3& position, const CollisionFaces& faces);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // ---- mass and motion (body_control.cpp) ----
    // The inertia of a solid box of the given sizes; mass 0 makes the body static.
    void setMass(float mass, float sizeX, float sizeY, float sizeZ);
    float getMass() const;
    void setLinearDamping(float damping);
    void setAngularDamping(float x, float y, float z);
    void setAngularDamping(const Vector3& damping);
    // Applied from the next step on.
    void setForce(const Vector3& force) { this->force = force; }
    // What the world applied in the last step, not the member.
    Vector3 getForce() const;
    void setTorque(const Vector3& torque) { this->torque = torque; }
    Vector3 getTorque() const;
    void setVelocity(const Vector3& velocity);
    Vector3 getVelocity() const;
    // A velocity change at the body's position.
    void addImpulse(const Vector3& deltaVelocity);

    // ---- placement (body_control.cpp) ----
    // Hands the matrix to the world; getMatrix keeps answering with the last
    // reported one until the next step.
    void setMatrix(const Matrix4& matrix);
    Matrix4 getMatrix() const { return matrix; }
    // Writes the member's position first, then hands the whole member over.
    void setPosition(float x, float y, float z);
    void setPosition(const Vector3& position);
    Vector3 getPosition() const { return Vector3(matrix[3][0], matrix[3][1], matrix[3][2]); }
    // Hands over the member with its rotation rows replaced; the members wait for the next step.
    void setRotation(const Matrix3& rotation);
    Matrix3 getRotation() const { return rotation; }
    // Sets only the rotation member, not the body in the world.
    void setEulerAngles(const Vector3& angles);
    Quaternion getOrientation() const;
    Vector3 getNegatedAxisX() const { return negatedAxis(0); }
    Vector3 getNegatedAxisY() const { return negatedAxis(1); }
    Vector3 getNegatedAxisZ() const { return negatedAxis(2); }

    // ---- switches and identifiers (body_control.cpp) ----
    void setAutoFreeze(bool on);
    int getAutoFreeze() const;
    void createMaterialGroup();
    int getMaterialGroup() const { return materialGroup; }
    void setUserData(void* userData);
    bool getUserFlag() const { return userFlag; }
    void setUserFlag(bool flag) { userFlag = flag; }

    rigid::ShapeHandle* getCollision() const { return collision; }

private:
    enum class Shape { BOX, ELLIPSOID, HULL };

    Body(Physics* physics, const Vector3& position, const Vector3& zAxis, Shape kind, const Vector3& dimensions,
         const CollisionFaces* faces);
    rigid::Layer& layer() const;
    rigid::WorldHandle* world() const;
    void attachBody();
    void readPlacement();
    void copyPlacement(const float* reported);
    Vector3 negatedAxis(int row) const;

    static void applyForceAndTorque(rigid::Layer& layer, rigid::BodyHandle* body);
    static void storeTransform(rigid::Layer& layer, rigid::BodyHandle* body, const float* matrix);

    Matrix3 rotation = Matrix3::IDENTITY;
    Matrix4 matrix = Matrix4::IDENTITY;
    Vector3 force = Vector3::ZERO;
    Vector3 torque = Vector3::ZERO;
    rigid::ShapeHandle* collision = nullptr;
    Physics* physics = nullptr;
    rigid::BodyHandle* body = nullptr;
    bool userFlag = false;
    int materialGroup = 0;
};
