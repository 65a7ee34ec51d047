// A shaded portrait as a bad video signal would show it: a head lit from the
// upper left, strong dark features (eyes, brows, nostrils, mouth, hair) that
// survive the static, cold monochrome.
#include <algorithm>
#include <cmath>

#include "painters.h"
#include "prng.h"
#include "shapes.h"
#include "value_noise.h"

namespace pictures {

namespace {

// Distance-like measure of an ellipse: 1 on its edge.
float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    return std::hypot((x - cx) / rx, (y - cy) / ry);
}

float shadeHead(float x, float y) {
    const float hx = x / 0.5f, hy = (y + 0.04f) / 0.66f;
    const float z = std::sqrt(std::max(0.0f, 1 - hx * hx - hy * hy));
    const float nx = hx, ny = hy, nz = z * 1.2f;
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float lambert = std::max(0.0f, (-0.45f * nx - 0.5f * ny + 0.74f * nz) / len);
    return 0.18f + 0.8f * lambert;
}

// Darkening factors of the features, each a soft mask times a depth.
float features(float x, float y, float ax) {
    float k = 1.0f;
    // Sockets and the shadow under the brow.
    k *= 1 - 0.45f * softInside(ellipse(ax, y, 0.19f, -0.08f, 0.15f, 0.09f), 0.6f, 0.5f);
    // Brows: thick arcs, heavier towards the middle.
    const float browY = -0.2f - 0.05f * std::cos((ax - 0.2f) * 6);
    k *= 1 -
         0.7f * softInside(std::fabs(y - browY) / 0.025f, 0.6f, 0.8f) * softInside(std::fabs(ax - 0.2f), 0.11f, 0.04f);
    // Nose: shadow on the side away from the light and under the tip.
    k *= 1 - 0.35f * softInside(std::fabs(x - 0.06f), 0.015f, 0.04f) * softInside(std::fabs(y - 0.06f), 0.1f, 0.05f);
    k *= 1 - 0.3f * softInside(ellipse(x, y, 0.01f, 0.2f, 0.11f, 0.04f), 0.7f, 0.5f);
    k *= 1 - 0.75f * softInside(ellipse(ax, y, 0.045f, 0.175f, 0.025f, 0.014f), 0.8f, 0.5f);
    // Mouth: a dark parting between two lips, the lower one catching light.
    const float mouthLine = 0.33f + 0.03f * (ax / 0.15f) * (ax / 0.15f);
    const float across = softInside(ax, 0.13f, 0.04f);
    k *= 1 - 0.8f * across * softInside(std::fabs(y - mouthLine), 0.006f, 0.012f);
    k *= 1 - 0.3f * across * softInside(std::fabs(y - (mouthLine - 0.028f)), 0.016f, 0.012f);
    // Under the lower lip and the jaw line.
    k *= 1 - 0.25f * softInside(ellipse(x, y, 0, 0.41f, 0.1f, 0.025f), 0.7f, 0.6f);
    k *= 1 - 0.3f * smoothstep(0.35f, 0.55f, y) * smoothstep(0.2f, 0.4f, ax);
    return k;
}

Rgba eyeball(float x, float y, float ax, float base) {
    const float side = x < 0 ? -1.0f : 1.0f;
    const float cx = 0.19f * side, cy = -0.075f;
    const float almond = std::fabs(y - cy) / (0.045f * (1 - std::pow((ax - 0.19f) / 0.1f, 2.0f)) + 1e-4f);
    const float open = (std::fabs(ax - 0.19f) < 0.1f) ? softInside(almond, 0.85f, 0.3f) : 0.0f;
    if (open <= 0)
        return {base, base, base, 0};
    const float d = std::hypot(x - (cx + 0.012f), y - cy);
    float v = 0.78f;
    v = v + (0.28f - v) * softInside(d, 0.036f, 0.006f);
    v = v + (0.04f - v) * softInside(d, 0.015f, 0.004f);
    v += 0.8f * softInside(std::hypot(x - (cx - 0.005f), y - (cy - 0.014f)), 0.004f, 0.004f);
    v *= 1 - 0.35f * smoothstep(-0.2f, 0.8f, -(y - cy) / 0.045f);  // lid shadow
    return {v, v, v, open};
}

}  // namespace

void paintFace(Raster& r) {
    ValueNoise grain(31);
    ValueNoise strands(37);
    Prng rng(0xFACE);
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float x = (px + 0.5f) / r.width() * 2 - 1;
            const float y = (py + 0.5f) / r.height() * 2 - 1;
            const float ax = std::fabs(x);
            // Background: a dark room behind, lighter towards the upper left.
            float v = 0.1f + 0.12f * (1 - smoothstep(0, 2.2f, std::hypot(x + 0.8f, y + 0.8f)));
            // Shoulders and neck.
            const float shoulders = softInside(ellipse(x, y, 0, 1.3f, 0.98f, 0.55f), 1, 0.04f);
            v = v + (0.16f + 0.08f * (1 - y) - v) * shoulders;
            const float neck = softInside(ax, 0.19f, 0.02f) * smoothstep(0.3f, 0.45f, y);
            v = v + (0.42f - 0.3f * smoothstep(0.45f, 0.8f, y) + 0.1f * (x < 0) - v) * neck;
            // Head.
            const float head = softInside(ellipse(x, y, 0, -0.04f, 0.5f, 0.66f), 1, 0.03f);
            const float ears = softInside(ellipse(ax, y, 0.5f, -0.02f, 0.06f, 0.12f), 1, 0.15f);
            const float skin = std::max(head, ears * 0.8f);
            float face = shadeHead(x, y) * features(x, y, ax);
            const Rgba eye = eyeball(x, y, ax, face);
            face = face + (eye.r - face) * eye.a;
            v = v + (face - v) * skin;
            // Hair: a dark cap over the crown and temples, with strands.
            const float hairline = -0.38f + 0.32f * ax * ax + 0.04f * std::sin(x * 9);
            const float crown = softInside(ellipse(x, y, 0, -0.1f, 0.56f, 0.74f), 1, 0.03f);
            const float hair =
                crown * smoothstep(hairline + 0.03f, hairline - 0.03f, y) * (1 - smoothstep(0.05f, 0.2f, y));
            const float strand = strands.fractal(x * 40 + y * 6, y * 4, 3);
            const float hairValue = 0.05f + 0.14f * strand * (1 - smoothstep(-0.8f, 0.0f, x + y));
            v = v + (hairValue - v) * hair;
            // A little film grain so the picture is not too clean for the signal.
            v += (grain.at(px * 0.7f, py * 0.7f) - 0.5f) * 0.05f + (rng.unit() - 0.5f) * 0.03f;
            v = clamp01(v);
            r.at(px, py) = {v * 0.86f, v * 0.95f, v * 1.05f, 1};
        }
    }
}

}  // namespace pictures
