// An old television on splayed legs: a walnut cabinet with a bakelite bezel
// round a bulging tube, a control column with two knobs over a speaker, a
// chrome trim and rabbit-ear antennas.
//
// The room scene draws the set node by node and treats node 13 as the glass
// (sphere-mapped and blended). lib3ds hands top-level nodes back sorted by
// name, so each name starts with its index.
#include <cmath>
#include <string>

#include "materials.h"
#include "mesh_builder.h"
#include "models.h"
#include "tube_outline.h"

namespace models {

namespace {

// In room units the walnut shell spans x from -3 to 3 and y from -0.2 to 4.2, and runs in z from
// -1.4 to the front. The legs hang below kCabinetBottom, and the tube housing starts at
// kCabinetBack.
constexpr float kCabinetBottom = -0.2f, kCabinetTop = 4.2f, kCabinetBack = -1.4f;
constexpr float kBezelFront = 0.82f;
constexpr float kTubeDepth = 0.55f;  // how far the bezel's lip runs back into the cabinet
// Both numbers exceed the screen mesh's edge z of 0.66 and bulge of 0.12.
constexpr float kGlassEdgeZ = 0.74f, kGlassBulge = 0.16f;

MeshBuilder cabinet() {
    MeshBuilder b("tv00cab", "Walnut", true);
    // Open at the front, where the bezel and the control column close it.
    b.box({-3.0f, kCabinetBottom, kCabinetBack}, {3.0f, kCabinetTop, kCabinetFront}, 0.25f, 0x2F);
    // A plinth board under the cabinet, a little wider, like the old sets had.
    b.box({-3.1f, kCabinetBottom - 0.15f, kCabinetBack - 0.1f}, {3.1f, kCabinetBottom, kCabinetFront + 0.1f}, 0.25f);
    return b;
}

MeshBuilder bezel() {
    MeshBuilder b("tv01bezel", "Bakelite", true);
    const auto& outline = tubeOutline();
    const int n = static_cast<int>(outline.size());
    std::vector<uint16_t> outer, inner, back;
    for (const TubeOutlinePoint& p : outline) {
        // Each outline point gets three points: the bezel face's outer and inner edges at
        // kBezelFront, and the inner edge again at kTubeDepth for the lip. Texels are x and y
        // times 0.2, and the lip's back row is offset by 0.1 in v so the texture does not smear
        // along its depth.
        outer.push_back(b.point({p.outerX, p.outerY, kBezelFront}, p.outerX * 0.2f, p.outerY * 0.2f));
        inner.push_back(b.point({p.innerX, p.innerY, kBezelFront}, p.innerX * 0.2f, p.innerY * 0.2f));
        back.push_back(b.point({p.innerX, p.innerY, kTubeDepth}, p.innerX * 0.2f, p.innerY * 0.2f + 0.1f));
    }
    for (int k = 0; k < n; ++k) {
        // The last outline point wraps to the first, closing the ring.
        const int next = (k + 1) % n;
        b.quad(inner[k], outer[k], outer[next], inner[next], {0, 0, 1}, 1);
        // The lip faces the tube's axis.
        const TubeOutlinePoint& p = outline[k];
        // Facing from the inner point toward the tube's centre turns the lip inward. Smoothing
        // group 2 keeps it apart from the front face's group 1, which gives a hard edge at the
        // rim.
        b.quad(inner[k], inner[next], back[next], back[k], {kTubeCentreX - p.innerX, kTubeCentreY - p.innerY, 0}, 2);
    }
    return b;
}

MeshBuilder tubeHousing() {
    MeshBuilder b("tv02back", "Bakelite", true);
    // A frustum behind the cabinet, as deep sets had for their long tube.
    const float nearZ = kCabinetBack, farZ = -2.9f;
    // The near face measures 3.8 by 3.4 and the far face 1.6 by 1.6. The near end gets no quad,
    // since the cabinet's back, which spans it, closes it.
    const float nx0 = -2.4f, nx1 = 1.4f, ny0 = 0.3f, ny1 = 3.7f;
    const float fx0 = -1.3f, fx1 = 0.3f, fy0 = 1.2f, fy1 = 2.8f;
    const uint16_t n00 = b.point({nx0, ny0, nearZ}, 0, 0), n10 = b.point({nx1, ny0, nearZ}, 1, 0);
    const uint16_t n11 = b.point({nx1, ny1, nearZ}, 1, 1), n01 = b.point({nx0, ny1, nearZ}, 0, 1);
    const uint16_t f00 = b.point({fx0, fy0, farZ}, 0.3f, 0.3f), f10 = b.point({fx1, fy0, farZ}, 0.7f, 0.3f);
    const uint16_t f11 = b.point({fx1, fy1, farZ}, 0.7f, 0.7f), f01 = b.point({fx0, fy1, farZ}, 0.3f, 0.7f);
    // Each slanted side faces outward and a little back (z -0.5). Each uses its own smoothing bit,
    // so the frustum's edges stay sharp.
    b.quad(n00, n10, f10, f00, {0, -1, -0.5f}, 1);
    b.quad(n10, n11, f11, f10, {1, 0, -0.5f}, 2);
    b.quad(n11, n01, f01, f11, {0, 1, -0.5f}, 4);
    b.quad(n01, n00, f00, f01, {-1, 0, -0.5f}, 8);
    b.quad(f00, f10, f11, f01, {0, 0, -1}, 16);
    return b;
}

MeshBuilder controlColumn() {
    MeshBuilder b("tv03panel", "Bakelite", true);
    // Fills the right end of the open front, from x 1.75 to the cabinet's edge. Its face stands
    // 0.04 in front of kCabinetFront.
    b.box({1.75f, kCabinetBottom, kCabinetFront - 0.1f}, {3.0f, kCabinetTop, kCabinetFront + 0.04f}, 0.5f);
    return b;
}

MeshBuilder knob(const std::string& name, float y) {
    MeshBuilder b(name, "Chrome", true);
    // The knob is a disc of radius 0.3 with a straight side up to 0.16, then a bevel to a flat top
    // at 0.3. It starts and ends at radius 0, so both ends are closed.
    const float profile[][2] = {{0, 0}, {0.3f, 0}, {0.3f, 0.16f}, {0.26f, 0.28f}, {0.12f, 0.3f}, {0, 0.3f}};
    b.lathe(
        {2.37f, y, kCabinetFront + 0.04f}, {0, 0, 1}, 6,
        [&](int i) { return std::make_pair(profile[i][0], profile[i][1]); }, 16, 1);
    // The pointer ridge across the face.
    b.box({2.35f, y - 0.02f, kCabinetFront + 0.3f}, {2.39f, y + 0.24f, kCabinetFront + 0.36f}, 1);
    return b;
}

MeshBuilder speaker() {
    MeshBuilder b("tv06speak", "Cloth", true);
    // The cloth panel is 0.02 thick and sits just in front of the control column.
    b.box({1.9f, 0.05f, kCabinetFront + 0.04f}, {2.85f, 1.65f, kCabinetFront + 0.06f}, 2);
    // Faces added from here on use Chrome while the cloth faces keep Cloth, so one mesh carries
    // both materials.
    b.useMaterial("Chrome");
    for (int i = 0; i < 6; ++i) {
        // The bars sit at y 0.2, 0.45, …, 1.45, each 0.07 tall, all within the cloth's span of
        // 0.05 to 1.65.
        const float y = 0.2f + 0.25f * i;
        b.box({1.95f, y, kCabinetFront + 0.06f}, {2.8f, y + 0.07f, kCabinetFront + 0.12f}, 1);
    }
    return b;
}

MeshBuilder leg(const std::string& name, float x, float z) {
    MeshBuilder b(name, "Walnut", true);
    // Splayed outwards, tapering to the floor.
    const Vec3 top{x, kCabinetBottom - 0.15f, z};
    // The foot moves 12% further out in x and 0.25 further from the middle in z. Leg A therefore
    // runs from (-2.55, -0.35, -1) to (-2.856, -1.8, -1.25).
    const Vec3 foot{x * 1.12f, kFloorY, z + (z > 0 ? 0.25f : -0.25f)};
    const float length = models::length(foot - top);
    // The radius tapers from 0.15 at the top to 0.07 at the foot, closed at both ends. The axis is
    // the top-to-foot vector, so the profile's height runs down the leg.
    const float profile[][2] = {{0, 0}, {0.15f, 0}, {0.07f, length}, {0, length}};
    b.lathe(
        top, foot - top, 4, [&](int i) { return std::make_pair(profile[i][0], profile[i][1]); }, 10, 1);
    return b;
}

MeshBuilder antennaBase() {
    MeshBuilder b("tv11mast", "Bakelite", true);
    // A domed cap of radius 0.5 and height 0.42, closed at the top by a radius-0 ring. The rods
    // are rooted 0.36 up it.
    const float profile[][2] = {{0, 0}, {0.5f, 0}, {0.5f, 0.08f}, {0.44f, 0.22f}, {0.3f, 0.36f}, {0, 0.42f}};
    b.lathe(
        {0.6f, kCabinetTop, -0.4f}, {0, 1, 0}, 6, [&](int i) { return std::make_pair(profile[i][0], profile[i][1]); },
        16, 1);
    return b;
}

MeshBuilder trim() {
    MeshBuilder b("tv12trim", "Chrome", true);
    b.box({-2.95f, 0.06f, kCabinetFront}, {1.7f, 0.14f, kBezelFront + 0.05f}, 1);
    return b;
}

MeshBuilder glass() {
    MeshBuilder b("tv13glass", "TubeGlass", true);
    const auto& outline = tubeOutline();
    // Uses the same outline grid and texels as the screen mesh, but at the glass's own edge z and
    // bulge. s % columns makes the closing column reuse the first outline point.
    const int columns = static_cast<int>(outline.size()), rows = 5;
    b.grid(
        columns, rows,
        [&](int s, int t) {
            return tubeSurfacePoint(outline[s % columns], static_cast<float>(t) / rows, kGlassEdgeZ, kGlassBulge);
        },
        [&](int s, int t) {
            const Vec3 p = tubeSurfacePoint(outline[s % columns], static_cast<float>(t) / rows, 0, 0);
            return std::make_pair((p.x - kTubeCentreX) / (2 * kTubeHalfWidth) + 0.5f,
                                  (p.y - kTubeCentreY) / (2 * kTubeHalfHeight) + 0.5f);
        },
        [](const Vec3&) {
            // Every quad is wound to face +z, toward the viewer, even where the bulge tilts it.
            return Vec3{0, 0, 1};
        },
        1);
    return b;
}

MeshBuilder antennaRods() {
    MeshBuilder b("tv14rods", "Chrome", true);
    for (int side = -1; side <= 1; side += 2) {
        // One rod per side, each rooted 0.12 either side of the base's axis. Each leans outward by
        // 1.5 for every 3.3 up and slightly back.
        const Vec3 root{0.6f + 0.12f * side, kCabinetTop + 0.36f, -0.4f};
        const Vec3 direction{1.5f * side, 3.3f, -0.35f};
        const float length = models::length(direction);
        // The rod tapers from 0.035 to 0.02. A cap of radius 0.05 and length 0.1 finishes the tip,
        // closed at its end.
        const float profile[][2] = {
            {0, 0}, {0.035f, 0}, {0.02f, length}, {0.05f, length}, {0.05f, length + 0.1f}, {0, length + 0.1f}};
        b.lathe(
            root, direction, 6, [&](int i) { return std::make_pair(profile[i][0], profile[i][1]); }, 6, 1);
    }
    return b;
}

}  // namespace

model3ds::Scene buildTelevision() {
    model3ds::Scene scene;
    // Materials are added before the meshes whose faces name them. The glass and the knobs need
    // TubeGlass and Chrome to be present.
    for (const model3ds::Material& m :
         {woodMaterial(), bakeliteMaterial(), metalMaterial(), grilleMaterial(), glassMaterial()}) {
        scene.addMaterial(m);
    }
    // The calling order does not set the draw order. The numeric prefix in each name does, once
    // lib3ds sorts the nodes, so the glass must keep the name tv13glass.
    addWithNode(scene, cabinet());
    addWithNode(scene, bezel());
    addWithNode(scene, tubeHousing());
    addWithNode(scene, controlColumn());
    addWithNode(scene, knob("tv04knobA", 3.2f));
    addWithNode(scene, knob("tv05knobB", 2.3f));
    addWithNode(scene, speaker());
    addWithNode(scene, leg("tv07legA", -2.55f, -1.0f));
    addWithNode(scene, leg("tv08legB", 2.55f, -1.0f));
    addWithNode(scene, leg("tv09legC", -2.55f, 0.4f));
    addWithNode(scene, leg("tv10legD", 2.55f, 0.4f));
    addWithNode(scene, antennaBase());
    addWithNode(scene, trim());
    addWithNode(scene, glass());
    addWithNode(scene, antennaRods());
    return scene;
}

}  // namespace models
