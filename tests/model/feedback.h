// Captures what a draw call sends down the pipeline with GL feedback mode:
// every point, line and polygon with its vertices' positions (back in the
// object units of a fixed orthographic view), colours and texture coordinates.
#pragma once

#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
    float s, t;
};

struct FeedbackPrimitive {
    bool line;  // a line, else a polygon
    std::vector<FeedbackVertex> vertices;
};

// The view spans -20..20 on every axis, with identity model-view: a vertex
// drawn at (x, y, z) reads back as (x, y, z).
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);
