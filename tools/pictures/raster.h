// A floating-point RGBA picture that the generators paint into before it is
// quantised and written out; floats keep soft edges and layered noise free of
// banding until the very last step.
#pragma once

#include <cstddef>
#include <vector>

namespace pictures {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba operator+(const Rgba& x, const Rgba& y);
Rgba operator*(const Rgba& x, float k);
Rgba mix(const Rgba& x, const Rgba& y, float t);

class Raster {
public:
    // hasAlpha decides whether the written file carries an alpha channel.
    Raster(int width, int height, bool hasAlpha);

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }

    // Row 0 is the top row, as in every picture file we write.
    Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    void fill(const Rgba& colour);
    // Adds colour times weight to a pixel: light, glows and additive sprites.
    void addAt(int x, int y, const Rgba& colour, float weight);
    // Lays colour over a pixel with the given coverage (0..1), colour and alpha.
    void coverAt(int x, int y, const Rgba& colour, float coverage);

    // 8-bit samples, rows top first, 3 or 4 channels per pixel, rounded and clamped.
    std::vector<unsigned char> toBytes() const;

private:
    int width_;
    int height_;
    bool hasAlpha_;
    std::vector<Rgba> pixels_;
};

}  // namespace pictures
