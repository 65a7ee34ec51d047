/*
 * Stands in for the rigid-body layer by turning every override into text. Each call appends one
 * line to calls through record or recordFloats (collide appends three), then answers with a fixed
 * value or with state stored earlier. Shapes and bodies are heap objects owned by the shapes and
 * bodies vectors, so their handles stay put while those vectors grow, and only destroyBody frees
 * anything. FakeBody holds the matrix, user data and callbacks that the body setters write and
 * that getMatrix, getUserData and update read back. Tests read the log through argumentsOf and
 * count, which match call names exactly.
 */
#include "physics/recording_layer.h"

#include <algorithm>
#include <cstdio>

namespace {

// Every body handle this layer hands out is a FakeBody, so this unchecked static_cast is only
// valid for handles that came from createBody here and have not been destroyed.
RecordingLayer::FakeBody* fake(rigid::BodyHandle* body) { return static_cast<RecordingLayer::FakeBody*>(body); }

// Steps through a packed vertex array in bytes, not floats: index 2 with a 16-byte stride lands 32
// bytes (eight floats) past the start, and callers then read three floats there.
const float* pointAt(const float* points, int index, int strideBytes) {
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(points) + index * strideBytes);
}

}  // namespace

void RecordingLayer::record(const std::string& name, std::initializer_list<float> numbers) {
    recordFloats(name, numbers.begin(), int(numbers.size()));
}

void RecordingLayer::recordFloats(const std::string& name, const float* values, int count) {
    std::string line = name;
    for (int i = 0; i < count; ++i) {
        char number[32];
        // %g keeps six significant digits and drops trailing zeros, so 1.0f is logged as " 1",
        // 0.5f as " 0.5" and 0.123456789f as " 0.123457", and tests must compare against that
        // form. Booleans and ints arrive here as floats, so true reads " 1" and group 3 reads "
        // 3".
        std::snprintf(number, sizeof number, " %g", double(values[i]));
        line += number;
    }
    calls.push_back(line);
}

std::vector<std::string> RecordingLayer::argumentsOf(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call == name) {
            found.push_back("");
        } else if (call.compare(0, name.size() + 1, name + " ") == 0) {
            found.push_back(call.substr(name.size() + 1));
        }
    }
    return found;
}

int RecordingLayer::count(const std::string& name) const { return int(argumentsOf(name).size()); }

rigid::WorldHandle* RecordingLayer::createWorld() {
    record("createWorld");
    return refuseWorld ? nullptr : &world;
}

void RecordingLayer::destroyWorld(rigid::WorldHandle*) { record("destroyWorld"); }

void RecordingLayer::setWorldSize(rigid::WorldHandle*, const float* minCorner, const float* maxCorner) {
    record("setWorldSize", {minCorner[0], minCorner[1], minCorner[2], maxCorner[0], maxCorner[1], maxCorner[2]});
}

void RecordingLayer::setSolverModel(rigid::WorldHandle*, int model) { record("setSolverModel", {float(model)}); }

void RecordingLayer::setFrictionModel(rigid::WorldHandle*, int model) { record("setFrictionModel", {float(model)}); }

void RecordingLayer::update(rigid::WorldHandle*, float timestep) {
    record("update", {timestep});
    // All force callbacks run before any transform callback, and both passes go in creation order;
    // a body with a null callback is skipped in that pass.
    for (auto& body : bodies) {
        if (body->forceCallback) {
            body->forceCallback(*this, body.get());
        }
    }
    for (auto& body : bodies) {
        if (body->transformCallback) {
            // The matrix handed over is whatever setMatrix stored last, the identity a FakeBody
            // starts with, or what a test wrote through lastBody.
            body->transformCallback(*this, body.get(), body->matrix);
        }
    }
}

int RecordingLayer::getDefaultMaterialGroup(rigid::WorldHandle*) {
    record("getDefaultMaterialGroup");
    // The default group is always 0, while groups starts at 1, so the first createMaterialGroup
    // returns 1 and the next returns 2, never clashing with it.
    return 0;
}

int RecordingLayer::createMaterialGroup(rigid::WorldHandle*) {
    record("createMaterialGroup");
    return groups++;
}

void RecordingLayer::destroyAllMaterialGroups(rigid::WorldHandle*) { record("destroyAllMaterialGroups"); }

void RecordingLayer::setMaterialFriction(rigid::WorldHandle*, int group0, int group1, float staticFriction,
                                         float kineticFriction) {
    record("setMaterialFriction", {float(group0), float(group1), staticFriction, kineticFriction});
}

void RecordingLayer::setMaterialElasticity(rigid::WorldHandle*, int group0, int group1, float elasticity) {
    record("setMaterialElasticity", {float(group0), float(group1), elasticity});
}

void RecordingLayer::setMaterialSoftness(rigid::WorldHandle*, int group0, int group1, float softness) {
    record("setMaterialSoftness", {float(group0), float(group1), softness});
}

void RecordingLayer::clearMaterialCallbacks(rigid::WorldHandle*, int group0, int group1, void* userData) {
    record("clearMaterialCallbacks", {float(group0), float(group1), userData ? 1.0f : 0.0f});
}

int RecordingLayer::collide(rigid::WorldHandle*, int maxContacts, rigid::ShapeHandle*, const float* matrixA,
                            rigid::ShapeHandle*, const float* matrixB, float*, float*, float*) {
    // Logs three lines per call: maxContacts first, then each 16-float matrix under its own name
    // so argumentsOf can pick one out. The contact, normal and penetration buffers are never
    // written.
    record("collide", {float(maxContacts)});
    recordFloats("collide.matrixA", matrixA, 16);
    recordFloats("collide.matrixB", matrixB, 16);
    // Reports contactsToReport capped by the caller's room: with the default 1 and maxContacts 4
    // it returns 1; with contactsToReport 6 and maxContacts 4 it returns 4.
    return std::min(contactsToReport, maxContacts);
}

rigid::ShapeHandle* RecordingLayer::createBox(rigid::WorldHandle*, float sizeX, float sizeY, float sizeZ) {
    record("createBox", {sizeX, sizeY, sizeZ});
    // The attempt was logged before this check, so count("createBox") includes refused calls.
    if (refuseShape) {
        return nullptr;
    }
    shapes.push_back(std::make_unique<rigid::ShapeHandle>());
    return shapes.back().get();
}

rigid::ShapeHandle* RecordingLayer::createEllipsoid(rigid::WorldHandle*, float radiusX, float radiusY, float radiusZ) {
    record("createEllipsoid", {radiusX, radiusY, radiusZ});
    if (refuseShape) {
        return nullptr;
    }
    shapes.push_back(std::make_unique<rigid::ShapeHandle>());
    return shapes.back().get();
}

rigid::ShapeHandle* RecordingLayer::createConvexHull(rigid::WorldHandle*, int pointCount, const float* points,
                                                     int strideBytes) {
    // The last point read proves the whole array was handed over.
    const float* last = pointAt(points, pointCount - 1, strideBytes);
    // Logs the count, the stride and the last point, which pointAt finds only if pointCount is at
    // least 1. With 4 points and a 12-byte stride, the last point starts at byte 36.
    record("createConvexHull", {float(pointCount), float(strideBytes), last[0], last[1], last[2]});
    if (refuseShape) {
        return nullptr;
    }
    shapes.push_back(std::make_unique<rigid::ShapeHandle>());
    return shapes.back().get();
}

rigid::ShapeHandle* RecordingLayer::createTree(rigid::WorldHandle*) {
    record("createTree");
    if (refuseShape) {
        return nullptr;
    }
    shapes.push_back(std::make_unique<rigid::ShapeHandle>());
    return shapes.back().get();
}

void RecordingLayer::treeBeginBuild(rigid::ShapeHandle*) { record("treeBeginBuild"); }

void RecordingLayer::treeAddFace(rigid::ShapeHandle*, int vertexCount, const float* vertices, int strideBytes,
                                 int attribute) {
    const float* last = pointAt(vertices, vertexCount - 1, strideBytes);
    record("treeAddFace", {float(vertexCount), float(strideBytes), float(attribute), vertices[0], vertices[1],
                           vertices[2], last[0], last[1], last[2]});
}

void RecordingLayer::treeEndBuild(rigid::ShapeHandle*, bool optimise) {
    record("treeEndBuild", {optimise ? 1.0f : 0.0f});
}

void RecordingLayer::releaseShape(rigid::WorldHandle*, rigid::ShapeHandle*) { record("releaseShape"); }

rigid::BodyHandle* RecordingLayer::createBody(rigid::WorldHandle*, rigid::ShapeHandle*) {
    record("createBody");
    if (refuseBody) {
        return nullptr;
    }
    bodies.push_back(std::make_unique<FakeBody>());
    return bodies.back().get();
}

void RecordingLayer::destroyBody(rigid::WorldHandle*, rigid::BodyHandle* body) {
    record("destroyBody");
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [body](const auto& b) { return b.get() == body; }),
                 bodies.end());
}

void RecordingLayer::setMatrix(rigid::BodyHandle* body, const float* matrix) {
    recordFloats("setMatrix", matrix, 16);
    // A copy is kept so that getMatrix and update's transform callbacks still see it after the
    // caller's array is gone.
    std::copy(matrix, matrix + 16, fake(body)->matrix);
}

void RecordingLayer::getMatrix(rigid::BodyHandle* body, float* matrix) {
    record("getMatrix");
    std::copy(fake(body)->matrix, fake(body)->matrix + 16, matrix);
}

void RecordingLayer::setOmega(rigid::BodyHandle*, const float* omega) { recordFloats("setOmega", omega, 3); }

void RecordingLayer::setVelocity(rigid::BodyHandle*, const float* velocity) {
    recordFloats("setVelocity", velocity, 3);
}

void RecordingLayer::getVelocity(rigid::BodyHandle*, float* velocity) {
    record("getVelocity");
    // The velocity, force and torque getters always answer zeros, whatever was set or added.
    std::fill(velocity, velocity + 3, 0.0f);
}

void RecordingLayer::addImpulse(rigid::BodyHandle*, const float* deltaVelocity, const float* point) {
    record("addImpulse", {deltaVelocity[0], deltaVelocity[1], deltaVelocity[2], point[0], point[1], point[2]});
}

void RecordingLayer::setMassMatrix(rigid::BodyHandle*, float mass, float ixx, float iyy, float izz) {
    record("setMassMatrix", {mass, ixx, iyy, izz});
}

void RecordingLayer::getMassMatrix(rigid::BodyHandle*, float& mass, float& ixx, float& iyy, float& izz) {
    record("getMassMatrix");
    // Fixed, recognisable answers that ignore setMassMatrix: mass 0.75 and unit inertia on all
    // three axes.
    mass = 0.75f;
    ixx = iyy = izz = 1.0f;
}

void RecordingLayer::setLinearDamping(rigid::BodyHandle*, float damping) { record("setLinearDamping", {damping}); }

void RecordingLayer::setAngularDamping(rigid::BodyHandle*, const float* damping) {
    recordFloats("setAngularDamping", damping, 3);
}

void RecordingLayer::addForce(rigid::BodyHandle*, const float* force) { recordFloats("addForce", force, 3); }

void RecordingLayer::addTorque(rigid::BodyHandle*, const float* torque) { recordFloats("addTorque", torque, 3); }

void RecordingLayer::getForce(rigid::BodyHandle*, float* force) {
    record("getForce");
    std::fill(force, force + 3, 0.0f);
}

void RecordingLayer::getTorque(rigid::BodyHandle*, float* torque) {
    record("getTorque");
    std::fill(torque, torque + 3, 0.0f);
}

void RecordingLayer::setForceAndTorqueCallback(rigid::BodyHandle* body, rigid::ForceAndTorqueCallback callback) {
    record("setForceAndTorqueCallback");
    // Stored on the body for update to call; a null callback turns it off there.
    fake(body)->forceCallback = callback;
}

void RecordingLayer::setTransformCallback(rigid::BodyHandle* body, rigid::TransformCallback callback) {
    record("setTransformCallback");
    fake(body)->transformCallback = callback;
}

void RecordingLayer::setAutoFreeze(rigid::BodyHandle*, bool on) { record("setAutoFreeze", {on ? 1.0f : 0.0f}); }

bool RecordingLayer::getAutoFreeze(rigid::BodyHandle*) {
    record("getAutoFreeze");
    return true;
}

void RecordingLayer::setContinuousCollision(rigid::BodyHandle*, bool on) {
    record("setContinuousCollision", {on ? 1.0f : 0.0f});
}

void RecordingLayer::setCentreOfMass(rigid::BodyHandle*, const float* centre) {
    recordFloats("setCentreOfMass", centre, 3);
}

void RecordingLayer::setMaterialGroup(rigid::BodyHandle*, int group) { record("setMaterialGroup", {float(group)}); }

void RecordingLayer::setUserData(rigid::BodyHandle* body, void* userData) {
    record("setUserData");
    fake(body)->userData = userData;
}

void* RecordingLayer::getUserData(rigid::BodyHandle* body) {
    record("getUserData");
    return fake(body)->userData;
}

void RecordingLayer::eulerToMatrix(const float* angles, float* matrix) {
    recordFloats("eulerToMatrix", angles, 3);
    // A recognisable answer: row r holds r+1 in every place.
    for (int i = 0; i < 16; ++i) {
        // Integer division groups the sixteen slots in fours: i from 0 to 3 gives 1, i from 4 to 7
        // gives 2, and i 15 gives 4.
        matrix[i] = float(i / 4 + 1);
    }
}
