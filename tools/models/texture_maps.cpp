#include "texture_maps.h"

#include <cmath>

#include "prng.h"
#include "shapes.h"
#include "value_noise.h"

namespace models {

namespace {

using pictures::clamp01;
using pictures::Raster;
using pictures::Rgba;
using pictures::smoothstep;

// Dark walnut: wavy grain lines along u with knots of darker wood.
void paintWood(Raster& r) {
    pictures::ValueNoise wobble(101), fibre(103);
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float u = static_cast<float>(x) / r.width(), v = static_cast<float>(y) / r.height();
            const float bend = wobble.fractal(u * 4, v * 4, 3, 0.5f, 4, 4) * 6;
            const float ring = 0.5f + 0.5f * std::sin((v * 24 + bend) * 3.14159265f);
            const float grain = fibre.fractal(u * 64, v * 8, 3, 0.5f, 64, 8);
            const float k = 0.55f + 0.25f * ring + 0.2f * grain;
            r.at(x, y) = {0.36f * k, 0.2f * k, 0.11f * k, 1};
        }
    }
}

// Near-black bakelite with a faint mottle.
void paintBakelite(Raster& r) {
    pictures::ValueNoise mottle(107);
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float k = 0.12f + 0.05f * mottle.fractal(x / 8.0f, y / 8.0f, 3, 0.5f, r.width() / 8, r.height() / 8);
            r.at(x, y) = {k * 1.05f, k, k * 0.95f, 1};
        }
    }
}

// Brushed metal: fine streaks along u over a light grey.
void paintMetal(Raster& r) {
    pictures::Prng rng(109);
    std::vector<float> streak(r.height());
    for (float& s : streak) s = rng.range(-0.06f, 0.06f);
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float k = 0.72f + streak[y] + rng.range(-0.02f, 0.02f);
            r.at(x, y) = {k, k, k * 1.03f, 1};
        }
    }
}

// Speaker cloth: a dark woven check.
void paintGrille(Raster& r) {
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const bool warp = (x / 2) % 2 == 0, weft = (y / 2) % 2 == 0;
            const float k = warp == weft ? 0.2f : 0.12f;
            r.at(x, y) = {k * 1.1f, k, k * 0.8f, 1};
        }
    }
}

// A sphere map added over the picture: black where nothing reflects, a dim
// cold gradient from the room and one soft window in the upper left.
void paintGlassReflection(Raster& r) {
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float u = (x + 0.5f) / r.width() * 2 - 1, v = (y + 0.5f) / r.height() * 2 - 1;
            const float d = std::hypot(u, v);
            float k = 0.1f * (1 - smoothstep(0.2f, 1.0f, d)) * (0.6f - 0.4f * v);
            const float window =
                pictures::softInside(pictures::roundedBoxDistance(u + 0.35f, v + 0.35f, 0.18f, 0.24f, 0.04f), 0, 0.12f);
            k += 0.45f * window * (1 - smoothstep(0.6f, 1.0f, d));
            k = clamp01(k);
            r.at(x, y) = {k * 0.9f, k * 0.95f, k, 1};
        }
    }
}

// A warm, bright sphere map: gold reflects its surroundings strongly tinted,
// with a hot highlight and a dark lower half for contrast.
void paintGold(Raster& r) {
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const float u = (x + 0.5f) / r.width() * 2 - 1, v = (y + 0.5f) / r.height() * 2 - 1;
            const float d = std::hypot(u, v);
            float k = 0.55f - 0.35f * v + 0.25f * std::sin(d * 9);
            k += 0.9f * std::exp(-((u + 0.35f) * (u + 0.35f) + (v + 0.4f) * (v + 0.4f)) * 18);
            k *= 1 - 0.5f * smoothstep(0.8f, 1.0f, d);
            r.at(x, y) = {clamp01(k * 1.1f), clamp01(k * 0.82f), clamp01(k * 0.32f), 1};
        }
    }
}

// Never shown: the scene binds its own textures over these two surfaces.
void paintDarkGrey(Raster& r) { r.fill({0.1f, 0.1f, 0.12f, 1}); }
void paintSkyBlue(Raster& r) { r.fill({0.4f, 0.55f, 0.8f, 1}); }

}  // namespace

const std::vector<pictures::PictureEntry>& textureMapCatalogue() {
    static const std::vector<pictures::PictureEntry> catalogue = {
        {"wood.jpg", 256, 256, false, paintWood},
        {"dark.jpg", 64, 64, false, paintBakelite},
        {"metal.jpg", 128, 128, false, paintMetal},
        {"grille.jpg", 64, 64, false, paintGrille},
        {"glass.jpg", 256, 256, false, paintGlassReflection},
        {"gold.jpg", 256, 256, false, paintGold},
        {"screen.jpg", 64, 64, false, paintDarkGrey},
        {"skymap.jpg", 64, 64, false, paintSkyBlue},
    };
    return catalogue;
}

}  // namespace models
