// Mesh transform setters and the geometric queries about its position.
#include "model/mesh.h"

#include <cmath>

#include "texture/texture.h"

void Mesh::setPosition(float x, float y, float z) { position = Vector3(x, y, z); }
void Mesh::setPosition(const Vector3& p) { position = p; }
void Mesh::setRotation(float x, float y, float z) { rotation = Vector3(x, y, z); }
void Mesh::setRotation(const Vector3& r) { rotation = r; }
void Mesh::setScale(float x, float y, float z) { scale = Vector3(x, y, z); }
void Mesh::setScale(const Vector3& s) { scale = s; }

// Only replaces the entry and deletes nothing. Release deletes just the first textureCount
// entries, so an id set at or past textureCount is never deleted by this mesh.
void Mesh::setTexture(int index, const Texture& texture) { textures[index] = texture.getId(); }
void Mesh::setTexture(int index, uint32_t glTexture) { textures[index] = glTexture; }

// Squared, so callers compare against squared distances without a square root.
float Mesh::squaredDistanceTo(const Vector3& point) const { return (point - position).lengthSquared(); }

bool Mesh::isFartherThan(const Vector3& point, float value) const { return squaredDistanceTo(point) > value; }

// Equal counts as outside: with angle π/4 the threshold is cos 0.707, so a point 60° off the
// direction (cos 0.5) is outside.
bool Mesh::isOutsideCone(const Vector3& point, const Vector3& direction, float angle) const {
    const Vector3 toPoint = point - position;
    const float lengths = direction.length() * toPoint.length();
    // A zero-length vector has no direction: no point can be inside the cone.
    if (lengths == 0.0f) {
        return true;
    }
    return direction.dot(toPoint) / lengths <= std::cos(angle);
}
