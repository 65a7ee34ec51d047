/*
 * Implements the float colour arithmetic and the Raster's pixel store: pixels live row by row in
 * one vector of width × height Rgba, starting as opaque black for opaque pictures and as fully
 * transparent black for alpha ones. Painters write through at, addAt or coverAt, and toBytes turns
 * the floats into the 8-bit samples the writer saves.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pictures {

Rgba operator+(const Rgba& x, const Rgba& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }

Rgba operator*(const Rgba& x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }

Rgba mix(const Rgba& x, const Rgba& y, float t) { return x * (1.0f - t) + y * t; }

Raster::Raster(int width, int height, bool hasAlpha) : width_(width), height_(height), hasAlpha_(hasAlpha) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("picture size must be positive");
    pixels_.assign(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, hasAlpha ? 0.0f : 1.0f});
}

void Raster::fill(const Rgba& colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Raster::addAt(int x, int y, const Rgba& colour, float weight) {
    // Writes outside the raster are dropped, so painters may splat near the edges without clipping
    // first.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Rgba& p = at(x, y);
    p = p + colour * weight;
}

void Raster::coverAt(int x, int y, const Rgba& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Straight-alpha "over": opaque pictures reduce to a plain mix, and on
    // transparent ground the colour keeps its own value instead of fading to black.
    const float s = colour.a * std::clamp(coverage, 0.0f, 1.0f);
    Rgba& p = at(x, y);
    // Example: s = 0.5 over a pixel with a = 0 gives outA = 0.5, keep = 0, and the colour stays at
    // its own value instead of being halved towards black.
    const float outA = s + p.a * (1.0f - s);
    // outA is 0 only when both the source and the pixel are fully transparent; the pixel is then
    // left as it is, which also avoids dividing by zero below.
    if (outA <= 0.0f)
        return;
    const float keep = p.a * (1.0f - s);
    p.r = (colour.r * s + p.r * keep) / outA;
    p.g = (colour.g * s + p.g * keep) / outA;
    p.b = (colour.b * s + p.b * keep) / outA;
    p.a = outA;
}

std::vector<unsigned char> Raster::toBytes() const {
    const int channels = hasAlpha_ ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width_) * height_ * channels);
    // Example: 0.5 becomes lround(127.5) = 128, 1.3 clamps to 255 and -0.2 to 0.
    auto quantise = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::size_t i = 0;
    for (const Rgba& p : pixels_) {
        bytes[i++] = quantise(p.r);
        bytes[i++] = quantise(p.g);
        bytes[i++] = quantise(p.b);
        if (hasAlpha_)
            bytes[i++] = quantise(p.a);
    }
    return bytes;
}

}  // namespace pictures
