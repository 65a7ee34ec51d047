// Small helpers for the model tests' fixtures: texture map pictures and
// feedback summaries.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "feedback.h"

// A 2 x 2 binary PPM picture of one colour, readable by the image library.
inline void writePicture(const std::string& path, unsigned char r = 200, unsigned char g = 100, unsigned char b = 50) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "P6\n2 2\n255\n");
    for (int i = 0; i < 4; ++i) {
        const unsigned char rgb[3] = {r, g, b};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

struct Bounds {
    float min[3] = {1e30f, 1e30f, 1e30f};
    float max[3] = {-1e30f, -1e30f, -1e30f};
    float centre(int axis) const { return (min[axis] + max[axis]) * 0.5f; }
};

inline Bounds boundsOf(const std::vector<FeedbackPrimitive>& primitives) {
    Bounds b;
    for (const FeedbackPrimitive& p : primitives) {
        for (const FeedbackVertex& v : p.vertices) {
            const float xyz[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) {
                b.min[k] = xyz[k] < b.min[k] ? xyz[k] : b.min[k];
                b.max[k] = xyz[k] > b.max[k] ? xyz[k] : b.max[k];
            }
        }
    }
    return b;
}

// Polygons split by which side of x = 0 their first vertex lies on.
inline int countPolygonsLeftOfZero(const std::vector<FeedbackPrimitive>& primitives) {
    int n = 0;
    for (const FeedbackPrimitive& p : primitives) {
        n += (!p.line && p.vertices[0].x < 0.0f) ? 1 : 0;
    }
    return n;
}
