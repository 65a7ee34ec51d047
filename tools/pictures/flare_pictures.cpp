// Lens-flare sprites: white-ish shapes on black, tinted and added by the
// flare. Each one fades to black well inside its square, which is drawn
// turning.
#include <cmath>

#include "painters.h"
#include "shapes.h"
#include "value_noise.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// Calls shape(d, angle, x, y) with unit coordinates (-1..1) and writes the
// value, with the square's border forced to black.
template <typename Shape>
void paintRadial(Raster& r, Shape shape, Rgba tint = {1, 1, 1, 1}) {
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float x = (px + 0.5f) / r.width() * 2 - 1, y = (py + 0.5f) / r.height() * 2 - 1;
            const float d = std::hypot(x, y);
            const float edge = 1 - smoothstep(0.9f, 1.0f, std::max(std::fabs(x), std::fabs(y)));
            const float v = shape(d, std::atan2(y, x), x, y) * edge;
            r.at(px, py) = {clamp01(v * tint.r), clamp01(v * tint.g), clamp01(v * tint.b), 1};
        }
    }
}

}  // namespace

// A lens ghost: a soft disc with a brighter rim.
void paintFlareDisc(Raster& r) {
    paintRadial(r, [](float d, float, float, float) {
        return 0.35f * softInside(d, 0.6f, 0.2f) + 0.45f * softStroke(d - 0.7f, 0.02f, 0.08f);
    });
}

// A thin ring with faint colour fringes.
void paintFlareRing(Raster& r) {
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float x = (px + 0.5f) / r.width() * 2 - 1, y = (py + 0.5f) / r.height() * 2 - 1;
            const float d = std::hypot(x, y);
            const float red = softStroke(d - 0.78f, 0.015f, 0.06f);
            const float green = softStroke(d - 0.74f, 0.015f, 0.06f);
            const float blue = softStroke(d - 0.7f, 0.015f, 0.06f);
            const float fill = 0.08f * softInside(d, 0.7f, 0.1f);
            r.at(px, py) = {clamp01(red + fill), clamp01(green + fill), clamp01(blue + fill), 1};
        }
    }
}

// Anamorphic streaks: a long horizontal line of light with a thinner echo.
void paintStreaks(Raster& r) {
    paintRadial(r,
                [](float, float, float x, float y) {
                    const float along = std::pow(1 - std::fabs(x), 2.0f);
                    const float main = std::exp(-y * y * 3000) * along;
                    const float echo = 0.35f * std::exp(-(y - 0.06f) * (y - 0.06f) * 6000) * along * along;
                    const float glow = 0.25f * std::exp(-y * y * 200) * along * along;
                    return main + echo + glow;
                },
                {0.85f, 0.92f, 1.0f, 1});
}

// A wide soft halo: a thick ring with a gentle inner glow.
void paintHalo(Raster& r) {
    paintRadial(r, [](float d, float, float, float) {
        return 0.6f * std::exp(-std::pow((d - 0.55f) / 0.16f, 2.0f)) + 0.15f * softInside(d, 0.3f, 0.3f);
    });
}

// Rays of uneven length around a small core.
void paintRays(Raster& r) {
    ValueNoise lengths(71);
    paintRadial(r, [&lengths](float d, float angle, float, float) {
        const float a = angle / (2 * kPi) + 0.5f;
        const float spoke = std::pow(std::fabs(std::cos(angle * 8)), 40.0f);
        const float reach = 0.45f + 0.45f * lengths.at(a * 16, 0.5f, 16, 0);
        return spoke * (1 - smoothstep(0, reach, d)) + std::exp(-d * d * 60);
    });
}

// The sun itself: a blinding core, a warm corona and a long soft glow.
void paintSunGlow(Raster& r) {
    paintRadial(r,
                [](float d, float, float, float) {
                    return softInside(d, 0.06f, 0.04f) + 0.6f * std::exp(-d * d * 30) + 0.35f * std::exp(-d * 4.5f);
                },
                {1.0f, 0.95f, 0.82f, 1});
}

}  // namespace pictures
