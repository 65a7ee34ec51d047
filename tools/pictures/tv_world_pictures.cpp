// The static, the picture-tube frame and the flash burst.
#include <cmath>

#include "painters.h"
#include "prng.h"
#include "shapes.h"
#include "value_noise.h"

namespace pictures {

namespace {
constexpr float kPi = 3.14159265f;
}

// Grey snow whose rows differ from one another: the layer shows one row per
// two screen lines, so the life of the picture is in the rows — gain changes,
// horizontal smears and the odd bright tear.
void paintStatic(Raster& r) {
    Prng rng(0x5747A71Cu);
    ValueNoise smear(11);
    for (int y = 0; y < r.height(); ++y) {
        const float rowGain = rng.range(0.75f, 1.1f);
        const bool tear = rng.below(28) == 0;
        const float tearCentre = rng.range(0, static_cast<float>(r.width()));
        const float tearLength = rng.range(60, 400);
        const float tearStrength = rng.range(0.2f, 0.5f);
        for (int x = 0; x < r.width(); ++x) {
            const float snow = rng.unit();
            const float streak = smear.fractal(x / 48.0f, y * 0.73f, 3) - 0.5f;
            float v = 0.12f + 0.62f * snow * rowGain + 0.35f * streak;
            if (tear)
                v += tearStrength * softInside(std::fabs(x - tearCentre), tearLength * 0.5f, tearLength * 0.5f);
            v = clamp01(v);
            r.at(x, y) = {v * 0.97f, v, v * 1.03f, 1};
        }
    }
}

// Multiplied over the screen with the result doubled: 0.5 leaves the picture
// as it is, so the tube is mid grey with faint scan lines around it, darkening
// to its rounded edge, black outside, with a dim reflection in its upper left.
void paintTubeFrame(Raster& r) {
    const float aspect = static_cast<float>(r.width()) / r.height();
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float u = ((x + 0.5f) / r.width() * 2 - 1) * aspect;  // -aspect..aspect
            const float v = (y + 0.5f) / r.height() * 2 - 1;            // -1..1, down
            const float n = 5.0f;
            const float d =
                std::pow(std::pow(std::fabs(u) / (aspect * 0.955f), n) + std::pow(std::fabs(v) / 0.94f, n), 1.0f / n);
            const float inside = 1.0f - smoothstep(0.975f, 1.0f, d);
            const float vignette = 1.0f - 0.45f * std::pow(d, 4.0f);
            // Scan lines either side of 1, so that on average the middle stays
            // neutral rather than dimming the whole picture.
            const float scan = (y / 2) % 2 == 0 ? 1.035f : 0.965f;
            const float glare = 0.07f * softInside(std::hypot(u + 0.55f * aspect, v + 0.5f), 0.05f, 0.6f);
            const float value = (0.5f * vignette * scan + glare) * inside;
            r.at(x, y) = {value * 0.98f, value, value * 1.02f, 1};
        }
    }
}

// A white-hot core with uneven spikes, cold at the fringe; the flash is drawn
// as a growing, turning sprite, so it fades out before the square's edge.
void paintFlash(Raster& r) {
    ValueNoise spikes(23);
    const float cx = r.width() * 0.5f, cy = r.height() * 0.5f;
    const float radius = r.width() * 0.5f;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
            const float d = std::hypot(dx, dy);
            const float angle = std::atan2(dy, dx) / (2 * kPi) + 0.5f;
            const float ray = std::pow(spikes.fractal(angle * 48, 0.5f, 2, 0.5f, 48, 0), 3.0f) * 2.2f;
            const float core = std::exp(-d * d * 28);
            const float glow = std::exp(-d * 4.0f) * 0.7f;
            const float rays = ray * std::exp(-d * 3.0f) * (1.0f - smoothstep(0.2f, 1.0f, d));
            const float edge = 1.0f - smoothstep(0.85f, 1.0f, d);
            const float v = (core + glow + rays) * edge;
            r.at(x, y) = {clamp01(v * 0.9f), clamp01(v * 0.97f), clamp01(v * 1.1f), 1};
        }
    }
}

}  // namespace pictures
