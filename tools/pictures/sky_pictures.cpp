// The closing sky: the dome's own picture and the cloud layers added over it.
// Both wrap horizontally, the clouds in both directions, since the dome's
// texture coordinates run around it several times.
#include <cmath>

#include "painters.h"
#include "shapes.h"
#include "value_noise.h"

namespace pictures {

// The bottom row sits on the horizon, the top row towards the zenith: a pale,
// hazy horizon turning to deep blue, with faint high veils. The scene shows it
// at half brightness, so it is painted bright.
void paintSky(Raster& r) {
    ValueNoise veil(51);
    const int period = 8;
    for (int py = 0; py < r.height(); ++py) {
        const float h = 1 - (py + 0.5f) / r.height();  // 0 horizon .. 1 zenith
        const float t = std::pow(h, 0.6f);
        const Rgba horizon{0.82f, 0.9f, 1.0f, 1}, mid{0.5f, 0.7f, 1.0f, 1}, zenith{0.24f, 0.42f, 0.92f, 1};
        const Rgba base = t < 0.5f ? mix(horizon, mid, t * 2) : mix(mid, zenith, t * 2 - 1);
        for (int px = 0; px < r.width(); ++px) {
            const float u = static_cast<float>(px) / r.width() * period;
            // The dome stretches the picture upwards several times more than
            // across, so the veils are drawn flat to come out as long streaks.
            const float wisp = veil.fractal(u, h * 14, 5, 0.55f, period, 0);
            const float amount = smoothstep(0.5f, 0.8f, wisp) * 0.35f * (1 - 0.6f * h);
            Rgba c = mix(base, Rgba{0.97f, 0.97f, 1.0f, 1}, amount);
            c.a = 1;
            r.at(px, py) = c;
        }
    }
}

// Layered value noise shaped into cumulus-like patches on black: the scene
// adds this over the sky, so black means clear sky and white means cloud.
// The lattice is twice as fine across as down, so the patches come out wide
// and flat, as clouds look towards the horizon.
void paintClouds(Raster& r) {
    ValueNoise shape(61);
    ValueNoise detail(67);
    const int periodX = 3, periodY = 6;
    for (int py = 0; py < r.height(); ++py) {
        for (int px = 0; px < r.width(); ++px) {
            const float u = static_cast<float>(px) / r.width() * periodX;
            const float v = static_cast<float>(py) / r.height() * periodY;
            const float base = shape.fractal(u, v, 4, 0.5f, periodX, periodY);
            const float fine = detail.fractal(u * 4, v * 4, 4, 0.55f, periodX * 4, periodY * 4);
            // A wide threshold keeps the edges soft and most of the sky open.
            const float density = smoothstep(0.52f, 0.74f, base + 0.18f * (fine - 0.5f));
            // Thick parts are lit on top and darker at the bottom.
            const float lit = 0.75f + 0.25f * smoothstep(0.3f, 0.8f, fine);
            const float value = density * lit;
            r.at(px, py) = {value, value, value * 1.02f, 1};
        }
    }
}

}  // namespace pictures
