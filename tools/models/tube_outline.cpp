/*
 * Builds the bezel's outer rectangle and the picture tube's superellipse edge as one list of
 * paired points, so that meshes built from it share the same vertices. Each point on the outer
 * rectangle is projected along the ray from the tube centre onto the tube edge. The list is
 * computed on the first call and kept in a function-local static. tubeSurfacePoint then scales an
 * inner point back towards the centre and raises it into a dome.
 */
#include "tube_outline.h"

#include <cmath>

namespace models {

namespace {

constexpr float kOuterLeft = -3.0f, kOuterRight = 1.75f, kOuterBottom = -0.2f, kOuterTop = 4.2f;
constexpr float kRoundness = 5.0f;  // superellipse power: a picture tube's soft corners

TubeOutlinePoint onRay(float ox, float oy) {
    const float dx = ox - kTubeCentreX, dy = oy - kTubeCentreY;
    // The superellipse sum grows as the fifth power of the offset, so its -1/5 power is the factor
    // that brings (dx, dy) onto the edge; e.g. (1.75, 2): dx = 2.25, dy = 0, reach = 1.86 / 2.25 ≈
    // 0.83, giving x = 1.36.
    const float reach = std::pow(
        std::pow(std::fabs(dx) / kTubeHalfWidth, kRoundness) + std::pow(std::fabs(dy) / kTubeHalfHeight, kRoundness),
        -1.0f / kRoundness);
    return {ox, oy, kTubeCentreX + dx * reach, kTubeCentreY + dy * reach};
}

}  // namespace

const std::vector<TubeOutlinePoint>& tubeOutline() {
    static const std::vector<TubeOutlinePoint> outline = [] {
        // Walk the outer rectangle from its bottom-left corner, corners included,
        // with more steps on the long sides.
        const float corners[5][2] = {{kOuterLeft, kOuterBottom},
                                     {kOuterRight, kOuterBottom},
                                     {kOuterRight, kOuterTop},
                                     {kOuterLeft, kOuterTop},
                                     {kOuterLeft, kOuterBottom}};
        // Each side starts at its own corner and stops short of the next, so every corner appears
        // once: 36 points, bottom, right, top, then left.
        const int steps[4] = {10, 8, 10, 8};
        std::vector<TubeOutlinePoint> points;
        for (int side = 0; side < 4; ++side) {
            for (int i = 0; i < steps[side]; ++i) {
                const float t = static_cast<float>(i) / steps[side];
                points.push_back(onRay(corners[side][0] + (corners[side + 1][0] - corners[side][0]) * t,
                                       corners[side][1] + (corners[side + 1][1] - corners[side][1]) * t));
            }
        }
        return points;
    }();
    return outline;
}

Vec3 tubeSurfacePoint(const TubeOutlinePoint& p, float rho, float edgeZ, float bulge) {
    // A parabola in rho: rho 0 stands at edgeZ + bulge, rho 1 at edgeZ, rho 0.5 at edgeZ + 0.75
    // bulge.
    return {kTubeCentreX + (p.innerX - kTubeCentreX) * rho, kTubeCentreY + (p.innerY - kTubeCentreY) * rho,
            edgeZ + bulge * (1 - rho * rho)};
}

}  // namespace models
