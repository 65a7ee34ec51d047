// Soft-edged shape coverage for painting: every function returns how much of
// a pixel a shape covers (0..1), with an edge a given number of pixels wide,
// so the pictures have no aliasing and glows fall off smoothly.
#pragma once

namespace pictures {

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// 1 inside distance `radius`, 0 beyond `radius + soft`, smooth between.
float softInside(float distance, float radius, float soft);

// Coverage of a stroke of half-width `halfWidth` around a signed or unsigned
// distance field value.
float softStroke(float distance, float halfWidth, float soft);

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by);

// Distance from (px, py) to the edge of an axis-aligned rounded rectangle
// centred at the origin with half-extents (hx, hy) and corner radius r;
// negative inside.
float roundedBoxDistance(float px, float py, float hx, float hy, float r);

}  // namespace pictures
