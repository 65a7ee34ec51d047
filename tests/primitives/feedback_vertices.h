// Every primitive a draw call sends down the pipeline, points and lines as
// well as polygons, read through OpenGL feedback mode in the window
// coordinates of the current viewport (origin bottom left).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/window_feedback.h"

struct FedPrimitive {
    GLenum token;  // GL_POINT_TOKEN, GL_LINE_TOKEN (or its reset form), GL_POLYGON_TOKEN
    std::vector<WindowVertex> vertices;
};

template <typename Draw>
std::vector<FedPrimitive> captureFeedback(Draw draw)
{
    std::vector<GLfloat> buffer(1 << 18);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflowed";
    std::vector<FedPrimitive> primitives;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        int count = 0;
        switch (token) {
        case GL_POINT_TOKEN: count = 1; break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: count = 2; break;
        case GL_POLYGON_TOKEN: count = static_cast<int>(buffer[i++]); break;
        default: ADD_FAILURE() << "unexpected feedback token " << token; return primitives;
        }
        FedPrimitive primitive{token, {}};
        for (int v = 0; v < count; ++v, i += 11) {
            const GLfloat* f = &buffer[i];
            primitive.vertices.push_back({f[0], f[1], f[2], {f[3], f[4], f[5], f[6]}, {f[7], f[8], f[9], f[10]}});
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

// The vertices of a run of points, in order.
template <typename Draw>
std::vector<WindowVertex> capturePoints(Draw draw)
{
    std::vector<WindowVertex> points;
    for (const FedPrimitive& primitive : captureFeedback(draw)) {
        EXPECT_EQ(primitive.token, static_cast<GLenum>(GL_POINT_TOKEN));
        points.insert(points.end(), primitive.vertices.begin(), primitive.vertices.end());
    }
    return points;
}
