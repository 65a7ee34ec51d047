/*
 * Implements the scalar helpers behind the painters' soft coverage: a clamped cubic smoothstep,
 * soft-edged coverage built on it, and two distance functions measured in the caller's units.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace pictures {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float softInside(float distance, float radius, float soft) {
    // The floor on soft keeps edge0 and edge1 apart, so smoothstep never divides by zero; with
    // soft = 0 the edge is 1e-4 wide.
    return 1.0f - smoothstep(radius, radius + std::max(soft, 1e-4f), distance);
}

float softStroke(float distance, float halfWidth, float soft) {
    return softInside(std::fabs(distance), halfWidth, soft);
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // A zero-length segment falls back to its start point; otherwise t projects the point onto the
    // line and is clamped to the segment's ends.
    const float t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace pictures
