// The shape of the television's picture tube, shared by the set (its bezel
// and glass) and by the picture surface behind the glass, so that the three
// meet exactly: a rounded rectangle (superellipse) in the plane of the
// cabinet front, and the rectangle of the bezel around it.
#pragma once

#include <vector>

#include "mesh_builder.h"

namespace models {

struct TubeOutlinePoint {
    float outerX, outerY;  // on the bezel's outer rectangle
    float innerX, innerY;  // where the ray from the tube centre crosses the tube's edge
};

constexpr float kTubeCentreX = -0.5f;
constexpr float kTubeCentreY = 2.0f;     // the camera looks at y = 2
constexpr float kTubeHalfWidth = 1.86f;  // 4:3 with the half height
constexpr float kTubeHalfHeight = 1.4f;
constexpr float kCabinetFront = 0.8f;

// Points around the outline, counter-clockwise seen from the front (+z).
const std::vector<TubeOutlinePoint>& tubeOutline();

// A point of a bulging tube surface: `rho` 0 is the centre, 1 the edge at
// outline point `p`; the surface stands at z = edgeZ at the rim and bulges
// forward by `bulge` in the middle.
Vec3 tubeSurfacePoint(const TubeOutlinePoint& p, float rho, float edgeZ, float bulge);

}  // namespace models
