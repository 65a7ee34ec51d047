/*
 * Provides small vector helpers and the MeshBuilder, which appends points and faces to a single
 * MeshData. Each shape routine (box, lathe, roundedBox, grid) first adds its points through
 * point(), which keeps texels in step with points. It then stitches them with quad(), which splits
 * each quad into two triangle() calls. triangle() picks the winding from a facing vector and drops
 * triangles of zero area. Every face records the current material and a smoothing group, so a
 * useMaterial() call affects only later faces. addWithNode() copies the finished mesh into a scene
 * with a node of the same name.
 */
#include "mesh_builder.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace models {

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(const Vec3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const Vec3& a) { return std::sqrt(dot(a, a)); }
Vec3 normalised(const Vec3& a) {
    const float l = length(a);
    // A zero vector comes back unchanged instead of dividing by zero, so basisAround with a zero
    // axis yields zero vectors.
    return l > 0 ? a * (1 / l) : a;
}

namespace {
constexpr float kPi = 3.14159265f;

// Two unit vectors perpendicular to `axis` and to each other.
void basisAround(const Vec3& axis, Vec3& side, Vec3& up) {
    const Vec3 n = normalised(axis);
    // The helper must not lie along the axis, or the cross product would vanish. y is used unless
    // the axis is within about 26 degrees of it (|n.y| >= 0.9); then x is used.
    const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    side = normalised(cross(helper, n));
    // n and side are perpendicular unit vectors, so up is unit length already. The three form a
    // right-handed frame with side × up = n.
    up = cross(n, side);
}
}  // namespace

MeshBuilder::MeshBuilder(const std::string& name, const std::string& material, bool textured)
    : material_(material), textured_(textured) {
    mesh_.name = name;
}

uint16_t MeshBuilder::point(const Vec3& p, float u, float v) {
    // A mesh holds at most 65535 points, so every index 0..65534 fits the uint16_t face corners.
    // One more point throws and leaves the mesh as it was.
    if (mesh_.points.size() >= 65535)
        throw std::runtime_error("too many points in " + mesh_.name);
    mesh_.points.push_back(p);
    // An untextured builder stores no texels, and u and v are ignored.
    if (textured_)
        mesh_.texels.push_back({u, v});
    return static_cast<uint16_t>(mesh_.points.size() - 1);
}

void MeshBuilder::triangle(uint16_t a, uint16_t b, uint16_t c, const Vec3& facing, uint32_t smoothing) {
    const Vec3& pa = mesh_.points[a];
    const Vec3 normal = cross(mesh_.points[b] - pa, mesh_.points[c] - pa);
    // The cross product's length is twice the area. A lathe ring of radius 0 puts all of its
    // segment points at one spot, so the triangles touching it have zero area and make no face.
    if (length(normal) < 1e-9f)
        return;  // collapsed at a closed pole
    // Swapping b and c reverses the winding, so the stored normal never points against facing. A
    // facing that lies in the triangle's plane keeps the given order.
    if (dot(normal, facing) < 0)
        std::swap(b, c);
    mesh_.faces.push_back({a, b, c, material_, smoothing});
}

void MeshBuilder::quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const Vec3& facing, uint32_t smoothing) {
    // The quad is split along the diagonal a–c. Both halves share one facing, so they wind alike.
    triangle(a, b, c, facing, smoothing);
    triangle(a, c, d, facing, smoothing);
}

void MeshBuilder::box(const Vec3& min, const Vec3& max, float texelScale, unsigned sides) {
    // The loop reads makeBox's faces as consecutive pairs, one pair per side, and takes side f/2
    // as the bit to test in `sides`.
    const model3ds::MeshData cube = model3ds::makeBox(mesh_.name, min, max, material_);
    const Vec3 size = max - min;
    for (size_t f = 0; f < cube.faces.size(); f += 2) {
        const int side = static_cast<int>(f / 2);
        if (!(sides & (1u << side)))
            continue;
        const model3ds::Face& first = cube.faces[f];
        const model3ds::Face& second = cube.faces[f + 1];
        // The quad's corners are the first triangle's three plus the second's last, so the pair is
        // taken to share the diagonal a–c.
        const uint16_t corners[4] = {first.a, first.b, first.c, second.c};
        // Texels follow the side's own extent so wood grain keeps its scale.
        const float su = side < 2 ? size.y : size.x;
        const float sv = side < 4 ? size.z : size.y;
        uint16_t ids[4];
        for (int k = 0; k < 4; ++k) {
            const auto& t = cube.texels[corners[k]];
            // Each side gets fresh points that it does not share with neighbouring sides, so it
            // keeps its own texels and smoothing group.
            ids[k] = point(cube.points[corners[k]], t[0] * su * texelScale, t[1] * sv * texelScale);
        }
        const Vec3 centre = (min + max) * 0.5f;
        // The midpoint of the side's diagonal minus the box centre points out through that side,
        // so every side faces outward.
        const Vec3 mid = (cube.points[corners[0]] + cube.points[corners[2]]) * 0.5f;
        quad(ids[0], ids[1], ids[2], ids[3], mid - centre, 1u << side);
    }
}

void MeshBuilder::lathe(const Vec3& base, const Vec3& axis, int rings,
                        const std::function<std::pair<float, float>(int)>& profile, int segments, uint32_t smoothing,
                        bool inward) {
    Vec3 side, up;
    basisAround(axis, side, up);
    const Vec3 along = normalised(axis);
    std::vector<uint16_t> ids;
    for (int i = 0; i < rings; ++i) {
        // Each ring has segments+1 points. The last one repeats the first position with u = 1, so
        // the texture wraps without a seam. v = i/(rings-1) needs at least two rings; the coin's 8
        // rings give v = 0, 1/7, …, 1.
        const auto [radius, height] = profile(i);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const Vec3 p = base + along * height + side * (radius * std::cos(a)) + up * (radius * std::sin(a));
            ids.push_back(point(p, static_cast<float>(s) / segments, static_cast<float>(i) / (rings - 1)));
        }
    }
    const int stride = segments + 1;
    for (int i = 0; i + 1 < rings; ++i) {
        // The profile runs around the solid's cross-section (out along the bottom,
        // up the side, in across the top), so its tangent turned clockwise points
        // out of the solid: radially on the side, along the axis on the caps.
        const auto [r0, h0] = profile(i);
        const auto [r1, h1] = profile(i + 1);
        // On the coin, the side from (0.2, -0.024) to (0.2, 0.024) gives radial 0.048 and axial 0,
        // which points straight out. The bottom from (0, -0.022) to (0.165, -0.022) gives radial 0
        // and axial -0.165, which points down the axis.
        const float normalRadial = h1 - h0, normalAxial = -(r1 - r0);
        for (int s = 0; s < segments; ++s) {
            const uint16_t a = ids[i * stride + s], b = ids[i * stride + s + 1];
            const uint16_t c = ids[(i + 1) * stride + s + 1], d = ids[(i + 1) * stride + s];
            // Facing is taken at the quad's middle angle so it points through the quad. It need
            // not be unit length, because triangle() uses only its sign against the normal.
            const float angle = 2 * kPi * (s + 0.5f) / segments;
            const Vec3 radial = side * std::cos(angle) + up * std::sin(angle);
            const Vec3 facing = radial * normalRadial + along * normalAxial;
            quad(a, b, c, d, inward ? facing * -1 : facing, smoothing);
        }
    }
}

void MeshBuilder::roundedBox(const Vec3& centre, const Vec3& half, float roundness, int segments, int rings,
                             uint32_t smoothing) {
    // Raises |v| to the power roundness and keeps the sign, bending the circle into a
    // superellipse. For example, roundness 0.25 turns cos 45° ≈ 0.707 into about 0.917, pushing
    // points out toward the box's corners.
    auto signedPower = [roundness](float v) { return std::copysign(std::pow(std::fabs(v), roundness), v); };
    // Each quad faces away from the centre through its own midpoint. Latitude runs from -90° at t
    // = 0 to 90° at t = rings, so the first and last rows collapse to poles whose triangles are
    // dropped.
    grid(
        segments, rings,
        [&](int s, int t) {
            const float lon = 2 * kPi * s / segments;
            const float lat = kPi * t / rings - kPi / 2;
            const float ring = signedPower(std::cos(lat));
            return centre + Vec3{half.x * ring * signedPower(std::cos(lon)), half.y * signedPower(std::sin(lat)),
                                 half.z * ring * signedPower(std::sin(lon))};
        },
        [&](int s, int t) { return std::make_pair(static_cast<float>(s) / segments, static_cast<float>(t) / rings); },
        [&](const Vec3& p) { return p - centre; }, smoothing);
}

void MeshBuilder::grid(int columns, int rows, const std::function<Vec3(int, int)>& at,
                       const std::function<std::pair<float, float>(int, int)>& texel,
                       const std::function<Vec3(const Vec3&)>& facing, uint32_t smoothing) {
    std::vector<uint16_t> ids;
    // Each row holds columns+1 points. A closed seam therefore needs at(columns, t) to equal at(0,
    // t), which the tube callers arrange with s % columns.
    for (int t = 0; t <= rows; ++t) {
        for (int s = 0; s <= columns; ++s) {
            const auto [u, v] = texel(s, t);
            ids.push_back(point(at(s, t), u, v));
        }
    }
    const int stride = columns + 1;
    for (int t = 0; t < rows; ++t) {
        for (int s = 0; s < columns; ++s) {
            const uint16_t a = ids[t * stride + s], b = ids[t * stride + s + 1];
            const uint16_t c = ids[(t + 1) * stride + s + 1], d = ids[(t + 1) * stride + s];
            // Facing is sampled at the midpoint of the a–c diagonal, the quad's middle.
            const Vec3 mid = (mesh_.points[a] + mesh_.points[c]) * 0.5f;
            quad(a, b, c, d, facing(mid), smoothing);
        }
    }
}

void addWithNode(model3ds::Scene& scene, const MeshBuilder& part) {
    // finish() returns a copy, so the builder is left as it was.
    const model3ds::MeshData mesh = part.finish();
    scene.addMesh(mesh);
    model3ds::Node node;
    node.name = mesh.name;
    scene.addNode(node);
}

}  // namespace models
