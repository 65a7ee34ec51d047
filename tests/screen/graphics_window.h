// One windowed 1024 x 768 Graphics for the whole test process (at most one may
// exist), the size the demo runs at, and a reader for OpenGL feedback.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics.h"

class GraphicsWindow : public ::testing::Environment {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

    void SetUp() override { graphics = new Graphics("effects test", 0, WIDTH, HEIGHT, 32, 0, 24, 8, 0, true, 0); }
    void TearDown() override {
        delete graphics;
        graphics = nullptr;
    }

    static inline Graphics* graphics = nullptr;
};

inline ::testing::Environment* const graphicsWindow = ::testing::AddGlobalTestEnvironment(new GraphicsWindow);

class GraphicsWindowTest : public ::testing::Test {
protected:
    static constexpr int W = GraphicsWindow::WIDTH;
    static constexpr int H = GraphicsWindow::HEIGHT;

    void SetUp() override {
        ASSERT_NE(GraphicsWindow::graphics, nullptr);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        resetMatrices();
        glViewport(0, 0, W, H);
        glGetError();
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glPopAttrib();
        resetMatrices();
    }
    static void resetMatrices() {
        for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
            glMatrixMode(mode);
            glLoadIdentity();
        }
    }
    Graphics& gfx() { return *GraphicsWindow::graphics; }
};

// A vertex as OpenGL's feedback mode reports it: window coordinates, colour
// and texture coordinates.
struct FeedbackVertex {
    float x, y, z;
    float color[4];
    float tex[4];
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

// Runs draw in feedback mode and returns the polygons it produced.
template <typename Draw>
std::vector<FeedbackPolygon> capturePolygons(Draw draw) {
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPolygon> polygons;
    for (GLint i = 0; i < used;) {
        const GLenum token = static_cast<GLenum>(buffer[i++]);
        EXPECT_EQ(token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        if (token != GL_POLYGON_TOKEN) break;
        const int count = static_cast<int>(buffer[i++]);
        FeedbackPolygon polygon;
        for (int v = 0; v < count; ++v, i += 11) {
            const GLfloat* f = &buffer[i];
            polygon.push_back({f[0], f[1], f[2], {f[3], f[4], f[5], f[6]}, {f[7], f[8], f[9], f[10]}});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// Mesa hands quads to feedback as two triangles, (0, 1, 3) and (1, 2, 3);
// this puts the four corners back in their drawing order.
inline std::vector<FeedbackPolygon> quadsFrom(const std::vector<FeedbackPolygon>& polygons) {
    std::vector<FeedbackPolygon> quads;
    for (size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i].size() == 4) {
            quads.push_back(polygons[i]);
            continue;
        }
        const bool pair = i + 1 < polygons.size() && polygons[i].size() == 3 && polygons[i + 1].size() == 3;
        EXPECT_TRUE(pair) << "polygon " << i << " is neither a quad nor half of one";
        if (!pair) break;
        const FeedbackPolygon& a = polygons[i];
        const FeedbackPolygon& b = polygons[++i];
        quads.push_back({a[0], a[1], b[1], a[2]});
    }
    return quads;
}
