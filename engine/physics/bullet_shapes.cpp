// BulletLayer: collision shapes, shared by reference between their creator
// and the bodies built on them.
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

#include "physics/bullet_layer.h"
#include "physics/bullet_records.h"

namespace rigid {

using namespace bullet;

namespace {

// Thin coins need a thin margin: the hull is shrunk by it first, so that the
// margin brings the surface back where the points put it.
constexpr btScalar HULL_MARGIN = 0.01f;
// Never shrink a hull by more than half its inner radius.
constexpr btScalar HULL_SHRINK_CLAMP = 0.5f;
// Faces whose doubled area is below this have no normal worth colliding with.
constexpr btScalar MIN_FACE_AREA2 = 1e-12f;

bool positiveSizes(float x, float y, float z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && x > 0 && y > 0 && z > 0;
}

const float* pointAt(const float* points, int index, int strideBytes) {
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(points) + index * strideBytes);
}

bool finitePoint(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

ShapeHandle* adopt(std::unique_ptr<btCollisionShape> collisionShape) {
    auto s = std::make_unique<Shape>();
    s->shape = std::move(collisionShape);
    return s.release();
}

}  // namespace

void bullet::release(Shape* s) {
    if (--s->references == 0) {
        delete s;
    }
}

ShapeHandle* BulletLayer::createBox(WorldHandle*, float sizeX, float sizeY, float sizeZ) {
    if (!positiveSizes(sizeX, sizeY, sizeZ)) {
        return nullptr;
    }
    return adopt(std::make_unique<btBoxShape>(btVector3(sizeX, sizeY, sizeZ) * 0.5f));
}

ShapeHandle* BulletLayer::createEllipsoid(WorldHandle*, float radiusX, float radiusY, float radiusZ) {
    if (!positiveSizes(radiusX, radiusY, radiusZ)) {
        return nullptr;
    }
    if (radiusX == radiusY && radiusY == radiusZ) {
        return adopt(std::make_unique<btSphereShape>(radiusX));
    }
    // A unit sphere scaled per axis is the ellipsoid.
    btVector3 centre(0, 0, 0);
    btScalar unit = 1;
    auto ellipsoid = std::make_unique<btMultiSphereShape>(&centre, &unit, 1);
    ellipsoid->setLocalScaling(btVector3(radiusX, radiusY, radiusZ));
    return adopt(std::move(ellipsoid));
}

ShapeHandle* BulletLayer::createConvexHull(WorldHandle*, int pointCount, const float* points, int strideBytes) {
    if (!points || pointCount < 4 || strideBytes < int(3 * sizeof(float))) {
        return nullptr;
    }
    for (int i = 0; i < pointCount; ++i) {
        if (!finitePoint(pointAt(points, i, strideBytes))) {
            return nullptr;
        }
    }
    btConvexHullComputer hull;
    btScalar shrunk = hull.compute(points, strideBytes, pointCount, HULL_MARGIN, HULL_SHRINK_CLAMP);
    if (shrunk < 0 || hull.vertices.size() < 4) {
        return nullptr;
    }
    auto convex = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < hull.vertices.size(); ++i) {
        convex->addPoint(hull.vertices[i], false);
    }
    convex->recalcLocalAabb();
    convex->setMargin(shrunk > 0 ? shrunk : HULL_MARGIN);
    return adopt(std::move(convex));
}

ShapeHandle* BulletLayer::createTree(WorldHandle*) {
    auto s = std::make_unique<Shape>();
    s->triangles = std::make_unique<btTriangleMesh>();
    return s.release();
}

void BulletLayer::treeBeginBuild(ShapeHandle* tree) {
    Shape* s = shape(tree);
    s->shape.reset();
    s->triangles = std::make_unique<btTriangleMesh>();
}

void BulletLayer::treeAddFace(ShapeHandle* tree, int vertexCount, const float* vertices, int strideBytes, int) {
    Shape* s = shape(tree);
    if (!s->triangles || !vertices || vertexCount < 3) {
        return;
    }
    const float* first = pointAt(vertices, 0, strideBytes);
    for (int i = 1; i + 1 < vertexCount; ++i) {
        const float* second = pointAt(vertices, i, strideBytes);
        const float* third = pointAt(vertices, i + 1, strideBytes);
        if (!finitePoint(first) || !finitePoint(second) || !finitePoint(third)) {
            continue;
        }
        btVector3 a = vector(first), b = vector(second), c = vector(third);
        // Zero-filled padding faces would otherwise sit as a point at the origin.
        if ((b - a).cross(c - a).length2() < MIN_FACE_AREA2) {
            continue;
        }
        s->triangles->addTriangle(a, b, c);
    }
}

void BulletLayer::treeEndBuild(ShapeHandle* tree, bool optimise) {
    Shape* s = shape(tree);
    // With no triangle there is nothing to build, and no body can be made on it.
    if (!s->triangles || s->triangles->getNumTriangles() == 0) {
        return;
    }
    s->shape = std::make_unique<btBvhTriangleMeshShape>(s->triangles.get(), optimise);
}

void BulletLayer::releaseShape(WorldHandle*, ShapeHandle* s) { release(shape(s)); }

}  // namespace rigid
