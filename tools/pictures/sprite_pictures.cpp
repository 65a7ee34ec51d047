// Alpha sprites: the targeting reticle, the watching emblem and the flock.
// Colour stays light everywhere (also where alpha is 0) so that filtering at
// the soft edges never darkens them.
#include <algorithm>
#include <cmath>

#include "painters.h"
#include "prng.h"
#include "shapes.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// Writes coverage as alpha over a light ground, keeping the larger of the
// existing and the new alpha so that strokes can be painted one by one.
void raiseAlpha(Raster& r, int x, int y, float alpha) {
    Rgba& p = r.at(x, y);
    p.a = std::max(p.a, clamp01(alpha));
}

void fillLight(Raster& r, const Rgba& colour) {
    Rgba ground = colour;
    ground.a = 0;
    r.fill(ground);
}

}  // namespace

// A ring broken into four arcs with ticks, a cross with an open centre, an
// inner circle and corner brackets: drawn spinning and growing in the opening.
void paintReticle(Raster& r) {
    fillLight(r, {1, 1, 1, 0});
    const float scale = r.width() * 0.5f;
    const float px1 = 1.0f / scale;  // one pixel in unit coordinates
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float x = (px + 0.5f) / scale - 1, y = (py + 0.5f) / scale - 1;
            const float d = std::hypot(x, y);
            const float angle = std::atan2(y, x);
            const float quadrant = std::fabs(std::fmod(angle + 2 * kPi, kPi / 2) - kPi / 4);
            float a = 0;
            // Outer ring, broken where the cross passes.
            a = std::max(a, softStroke(d - 0.72f, 1.6f * px1, px1) * smoothstep(0.1f, 0.16f, kPi / 4 - quadrant));
            // Ticks every 10 degrees outside the ring, longer every 30.
            const float tickPhase = std::fabs(std::remainder(angle, kPi / 18)) * d;
            const bool major = std::fabs(std::remainder(angle, kPi / 6)) < kPi / 36;
            const float tickEnd = major ? 0.86f : 0.8f;
            a = std::max(a, softStroke(tickPhase, 1.2f * px1, px1) * (d > 0.75f && d < tickEnd ? 1.0f : 0.0f));
            // Inner circle.
            a = std::max(a, softStroke(d - 0.28f, 1.2f * px1, px1));
            // Cross with an open centre, reaching beyond the ring.
            const float arm = std::min(std::fabs(x), std::fabs(y));
            const float along = std::max(std::fabs(x), std::fabs(y));
            a = std::max(a, softStroke(arm, 1.4f * px1, px1) * smoothstep(0.1f, 0.12f, along) *
                                (1 - smoothstep(0.9f, 0.94f, along)));
            // Centre dot.
            a = std::max(a, softInside(d, 2.5f * px1, px1));
            // Corner brackets.
            const float bx = std::fabs(x), by = std::fabs(y);
            const float bracket = std::min(softStroke(bx - 0.93f, 1.4f * px1, px1) * (by > 0.72f && by < 0.93f), 1.0f) +
                                  softStroke(by - 0.93f, 1.4f * px1, px1) * (bx > 0.72f && bx < 0.93f);
            a = std::max(a, std::min(bracket, 1.0f));
            // A faint glow around all of it.
            a = std::max(a, 0.22f * softInside(std::fabs(d - 0.72f), 0, 6 * px1));
            raiseAlpha(r, px, py, a);
        }
    }
}

// A watching eye inside a double ring with rays: the all-seeing mark that
// sticks out of the bottom-right corner at the end.
void paintEmblem(Raster& r) {
    fillLight(r, {0.92f, 0.95f, 1.0f, 0});
    const float scale = r.width() * 0.5f;
    const float px1 = 1.0f / scale;
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float x = (px + 0.5f) / scale - 1, y = (py + 0.5f) / scale - 1;
            const float d = std::hypot(x, y);
            const float angle = std::atan2(y, x);
            float a = 0;
            a = std::max(a, softStroke(d - 0.9f, 4 * px1, 1.5f * px1));
            a = std::max(a, softStroke(d - 0.8f, 1.5f * px1, 1.5f * px1));
            // Rays between the rings and the eye.
            const float ray = std::fabs(std::remainder(angle, kPi / 12)) * d;
            a = std::max(a, softStroke(ray, 2 * px1, 1.5f * px1) * (d > 0.62f && d < 0.74f));
            // The eye: an almond outline, the iris ring and a solid pupil.
            const float lid = 0.3f * std::max(0.0f, 1 - (x / 0.56f) * (x / 0.56f));
            const float outline = std::min(std::fabs(y - lid), std::fabs(y + lid));
            a = std::max(a, softStroke(outline, 3 * px1, 1.5f * px1) * (std::fabs(x) < 0.58f));
            const bool inEye = std::fabs(y) < lid;
            a = std::max(a, softStroke(d - 0.2f, 3.5f * px1, 1.5f * px1) * inEye);
            a = std::max(a, softInside(d, 0.1f, 1.5f * px1));
            a = std::max(a, 0.3f * inEye * softInside(d, 0.2f, 2 * px1));
            raiseAlpha(r, px, py, a);
        }
    }
}

// Gull-like silhouettes in a loose flock: each bird is two bent wings (a
// quadratic curve per wing, thicker at the body) at its own size and flap.
void paintBirds(Raster& r) {
    fillLight(r, {1.0f, 0.98f, 0.94f, 0});
    Prng rng(0xB1BD5);
    const int count = 34;
    for (int i = 0; i < count; ++i) {
        // A long diagonal flock, denser towards its head on the right.
        const float t = rng.unit();
        const float cx = r.width() * (0.1f + 0.8f * std::sqrt(t)) + rng.range(-30, 30);
        const float cy = r.height() * (0.75f - 0.45f * t) + rng.range(-40, 40);
        const float span = rng.range(12, 30) * (0.6f + 0.6f * t);
        const float flap = rng.range(-0.5f, 0.9f);  // wing-tip height relative to span
        const float tilt = rng.range(-0.25f, 0.25f);
        for (int side = -1; side <= 1; side += 2) {
            // Body, elbow and tip of one wing, in pixels.
            const float ex = cx + side * span * 0.45f, ey = cy - span * 0.28f;
            const float tx = cx + side * span, ty = cy - span * flap * 0.5f + side * tilt * span;
            const int steps = 40;
            for (int s = 0; s <= steps; ++s) {
                const float u = static_cast<float>(s) / steps;
                const float qx = (1 - u) * (1 - u) * cx + 2 * (1 - u) * u * ex + u * u * tx;
                const float qy = (1 - u) * (1 - u) * cy + 2 * (1 - u) * u * ey + u * u * ty;
                const float half = std::max(0.5f, span * 0.09f * (1 - 0.8f * u));
                const int reach = static_cast<int>(half) + 3;
                for (int oy = -reach; oy <= reach; ++oy) {
                    for (int ox = -reach; ox <= reach; ++ox) {
                        const int x = static_cast<int>(qx) + ox, y = static_cast<int>(qy) + oy;
                        if (x < 0 || y < 0 || x >= r.width() || y >= r.height())
                            continue;
                        const float dist = std::hypot(x + 0.5f - qx, y + 0.5f - qy);
                        raiseAlpha(r, x, y, softInside(dist, half, 1.2f));
                        raiseAlpha(r, x, y, 0.25f * softInside(dist, half, 4.0f));
                    }
                }
            }
        }
    }
}

}  // namespace pictures
