// Runs of points read back through the shared feedback reader.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/window_feedback.h"

// The vertices of a run of points, in order.
template <typename Draw>
std::vector<WindowVertex> capturePoints(Draw draw) {
    std::vector<WindowVertex> points;
    for (const FedPrimitive& primitive : captureFeedback(draw)) {
        EXPECT_EQ(primitive.token, static_cast<GLenum>(GL_POINT_TOKEN));
        points.insert(points.end(), primitive.vertices.begin(), primitive.vertices.end());
    }
    return points;
}
