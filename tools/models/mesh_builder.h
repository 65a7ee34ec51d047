// Builds one 3DS mesh from points and faces, deciding each face's winding from
// the side it should face, so that lathes, grids and rings come out right side
// out (or inside out, for the container and the sky) without bookkeeping.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <string>

#include "model3ds.h"

namespace models {

using model3ds::Vec3;

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, float k);
Vec3 cross(const Vec3& a, const Vec3& b);
float dot(const Vec3& a, const Vec3& b);
float length(const Vec3& a);
Vec3 normalised(const Vec3& a);

class MeshBuilder {
public:
    // Faces use `material` unless a call names another. A textured builder
    // stores one texel per point (the format wants all or none).
    MeshBuilder(const std::string& name, const std::string& material, bool textured);

    uint16_t point(const Vec3& p, float u = 0, float v = 0);
    // Adds the triangle wound counter-clockwise as seen from the `facing` side.
    void triangle(uint16_t a, uint16_t b, uint16_t c, const Vec3& facing, uint32_t smoothing);
    // Corners a, b, c, d in order around the quad.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const Vec3& facing, uint32_t smoothing);
    void useMaterial(const std::string& material) { material_ = material; }

    // Appends a box with per-side texels scaled by `texelScale` (texels per
    // unit), each side its own smoothing group. `sides` selects sides by bit:
    // +x, -x, +y, -y, +z, -z from bit 0 (an open front leaves out bit 4).
    void box(const Vec3& min, const Vec3& max, float texelScale, unsigned sides = 0x3F);

    // A rounded box (superellipsoid) centred at `centre` with half-extents
    // `half`; `roundness` 1 is an ellipsoid, towards 0 a sharp box.
    void roundedBox(const Vec3& centre, const Vec3& half, float roundness, int segments, int rings, uint32_t smoothing);

    // A surface of revolution about the axis from `base` along `axis`:
    // profile(i) gives (radius, height along the axis) for rings i = 0..rings-1,
    // running around the cross-section: out along the bottom, up the side, in
    // across the top. Faces point out of the solid (into it, with `inward`); a
    // ring of radius 0 closes the surface there. Texels: u around, v along.
    void lathe(const Vec3& base, const Vec3& axis, int rings,
               const std::function<std::pair<float, float>(int)>& profile, int segments, uint32_t smoothing,
               bool inward = false);

    // A grid surface: at(s, t) for s in 0..columns, t in 0..rows (indices),
    // faces toward `facing(position)`. Texels from texel(s, t).
    void grid(int columns, int rows, const std::function<Vec3(int, int)>& at,
              const std::function<std::pair<float, float>(int, int)>& texel,
              const std::function<Vec3(const Vec3&)>& facing, uint32_t smoothing);

    int faceCount() const { return static_cast<int>(mesh_.faces.size()); }
    model3ds::MeshData finish() const { return mesh_; }

private:
    model3ds::MeshData mesh_;
    std::string material_;
    bool textured_;
};

// Adds the built mesh to the scene with one top-level object node that draws
// it where its points lie.
void addWithNode(model3ds::Scene& scene, const MeshBuilder& part);

}  // namespace models
