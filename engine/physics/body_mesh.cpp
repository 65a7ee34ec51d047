// Body: the hull and tree constructors that take their triangles from a Mesh.
#include "model/mesh.h"
#include "physics/body.h"

namespace {

CollisionFaces facesOf(const Mesh* mesh) {
    if (!mesh) {
        throw -1;
    }
    return CollisionFaces{mesh->getCollisionVertices(), mesh->getFaceCount()};
}

}  // namespace

Body::Body(Physics* physics, const Vector3& position, const Vector3& zAxis, Mesh* mesh)
    : Body(physics, position, zAxis, facesOf(mesh)) {}

Body::Body(Physics* physics, const Vector3& position, Mesh* mesh) : Body(physics, position, facesOf(mesh)) {}
