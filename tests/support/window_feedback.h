// What a draw call sends down the pipeline, read through OpenGL feedback mode
// in window coordinates of the current viewport (origin bottom left): every
// point, line and polygon with its vertices' colours and texture coordinates.
// Nothing reaches the frame buffer while it is captured.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

struct WindowVertex {
    float x, y, z;
    float color[4];
    float tex[4];
};

using WindowPolygon = std::vector<WindowVertex>;

struct FedPrimitive {
    GLenum token;  // GL_POINT_TOKEN, GL_LINE_TOKEN (or its reset form), GL_POLYGON_TOKEN
    std::vector<WindowVertex> vertices;
};

template <typename Draw>
std::vector<FedPrimitive> captureFeedback(Draw draw) {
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

// Only polygons are expected; any other primitive fails the calling test.
template <typename Draw>
std::vector<WindowPolygon> captureWindowPolygons(Draw draw) {
    std::vector<WindowPolygon> polygons;
    for (const FedPrimitive& primitive : captureFeedback(draw)) {
        EXPECT_EQ(primitive.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        if (primitive.token != GL_POLYGON_TOKEN) {
            break;
        }
        polygons.push_back(primitive.vertices);
    }
    return polygons;
}

// Mesa hands a quad to feedback as two triangles, (0, 1, 3) and (1, 2, 3);
// this puts the four corners back in their drawing order.
inline std::vector<WindowPolygon> quadsFrom(const std::vector<WindowPolygon>& polygons) {
    std::vector<WindowPolygon> quads;
    for (size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i].size() == 4) {
            quads.push_back(polygons[i]);
            continue;
        }
        const bool pair = i + 1 < polygons.size() && polygons[i].size() == 3 && polygons[i + 1].size() == 3;
        EXPECT_TRUE(pair) << "polygon " << i << " is neither a quad nor half of one";
        if (!pair) {
            break;
        }
        const WindowPolygon& a = polygons[i];
        const WindowPolygon& b = polygons[++i];
        quads.push_back({a[0], a[1], b[1], a[2]});
    }
    return quads;
}
