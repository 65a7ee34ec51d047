// A close-up of an eye filling the panel: skin and lids around an almond
// opening, a grey-blue iris of radial fibres with a dark limbal ring, a large
// pupil with one window reflection. Kept fairly dark so the green readout on
// top of it stays legible.
#include <algorithm>
#include <cmath>

#include "painters.h"
#include "prng.h"
#include "shapes.h"
#include "value_noise.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfWidth = 0.88f;  // corner to corner of the opening
constexpr float kUpperLid = 0.46f;
constexpr float kLowerLid = 0.32f;
constexpr float kIrisRadius = 0.36f;
constexpr float kPupilRadius = 0.13f;

float lidCurve(float x, float height) {
    const float t = 1 - (x / kHalfWidth) * (x / kHalfWidth);
    return height * std::max(t, 0.0f);
}

Rgba skin(float x, float y, const ValueNoise& pores) {
    const float shade = 0.27f - 0.08f * y + 0.05f * (pores.fractal(x * 18 + 9, y * 18, 4) - 0.5f);
    // The lid crease above the opening and the fold below it.
    const float crease = softStroke(y + lidCurve(x * 0.92f, kUpperLid + 0.16f), 0.01f, 0.03f);
    const float fold = softStroke(y - lidCurve(x * 0.95f, kLowerLid + 0.1f), 0.008f, 0.03f);
    const float v = shade * (1 - 0.4f * crease) * (1 - 0.2f * fold);
    return {v * 1.0f, v * 0.9f, v * 0.9f, 1};
}

Rgba iris(float x, float y, float d, const ValueNoise& fibres) {
    const float angle = std::atan2(y, x) / (2 * kPi) + 0.5f;
    const float radial = (d - kPupilRadius) / (kIrisRadius - kPupilRadius);
    const float fibre = fibres.fractal(angle * 90, radial * 3, 3, 0.55f, 90, 0);
    const float crypts = fibres.fractal(angle * 24 + 5, radial * 6, 2, 0.5f, 24, 0);
    float v = 0.22f + 0.38f * fibre + 0.12f * (crypts - 0.5f);
    v *= 1 - 0.55f * smoothstep(0.75f, 1.0f, radial);       // limbal ring
    v += 0.12f * softStroke(radial - 0.28f, 0.04f, 0.08f);  // collarette
    v *= 0.75f + 0.25f * smoothstep(0.0f, 0.25f, radial);
    return {v * 0.72f, v * 0.9f, v * 1.05f, 1};
}

}  // namespace

void paintEye(Raster& r) {
    ValueNoise pores(41);
    ValueNoise fibres(43);
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float x = (px + 0.5f) / r.width() * 2 - 1;
            const float y = (py + 0.5f) / r.height() * 2 - 1 + 0.04f;
            Rgba c = skin(x, y, pores);
            const float top = -lidCurve(x, kUpperLid), bottom = lidCurve(x, kLowerLid);
            const float open =
                smoothstep(top - 0.005f, top + 0.02f, y) * smoothstep(bottom + 0.005f, bottom - 0.02f, y);
            if (open > 0) {
                const float d = std::hypot(x, y);
                // Sclera, pinker and darker in the corners, shaded under the upper lid.
                const float corner = smoothstep(0.45f, 0.85f, std::fabs(x));
                const float white = 0.55f - 0.25f * corner;
                Rgba eye{white * 1.0f, white * 0.9f, white * 0.88f, 1};
                const float irisMask = softInside(d, kIrisRadius, 0.012f);
                eye = mix(eye, iris(x, y, d, fibres), irisMask);
                eye = mix(eye, Rgba{0.02f, 0.02f, 0.03f, 1}, softInside(d, kPupilRadius, 0.01f));
                const float lidShadow = 1 - 0.6f * smoothstep(0.14f, 0.0f, y - top);
                eye = eye * lidShadow;
                // A window reflection on the cornea.
                const float glint = softInside(std::hypot((x + 0.1f) / 1.3f, y + 0.12f), 0.035f, 0.02f);
                eye = mix(eye, Rgba{0.95f, 0.97f, 1.0f, 1}, glint);
                eye.a = 1;
                c = mix(c, eye, open);
            }
            // Lid rims: a thin lit edge on the lower lid, a dark lash line above.
            c = c * (1 - 0.8f * softStroke(y - top, 0.012f, 0.02f));
            c = c + Rgba{0.12f, 0.08f, 0.07f, 0} * softStroke(y - bottom - 0.01f, 0.006f, 0.012f);
            c.a = 1;
            r.at(px, py) = c;
        }
    }
    // Lashes: curved strokes fanning out of the upper lid, longer at the
    // middle, each a little irregular in place, length and lean.
    Prng rng(0xE1E);
    for (int i = 0; i < 90; ++i) {
        const float t = -0.95f + 1.9f * (i + rng.range(0.0f, 1.0f)) / 90;
        const float bx = t * kHalfWidth, by = -lidCurve(bx, kUpperLid) + 0.04f;
        const float len = (0.08f + 0.12f * (1 - t * t)) * rng.range(0.7f, 1.15f);
        const float lean = t * 0.6f + rng.range(-0.15f, 0.15f);
        const int steps = 24;
        for (int s = 0; s < steps; ++s) {
            const float a = static_cast<float>(s) / steps;
            const float lx = bx + (lean * a + 0.05f * a * a * t) * len * 1.6f;
            const float ly = by - len * (a - 0.35f * a * a);
            const float cxp = (lx + 1) * 0.5f * r.width(), cyp = (ly - 0.04f + 1) * 0.5f * r.height();
            for (int oy = -2; oy <= 2; ++oy) {
                for (int ox = -2; ox <= 2; ++ox) {
                    const int qx = static_cast<int>(cxp) + ox, qy = static_cast<int>(cyp) + oy;
                    const float dist = std::hypot(qx + 0.5f - cxp, qy + 0.5f - cyp);
                    r.coverAt(qx, qy, Rgba{0.03f, 0.025f, 0.025f, 1}, softInside(dist, 0.9f * (1 - a), 0.6f) * 0.6f);
                }
            }
        }
    }
}

}  // namespace pictures
