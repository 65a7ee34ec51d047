// The shared Graphics (dialogs recorded, state restored after every test) and
// readers for what the render-state operations leave in OpenGL.
#pragma once

#include <array>
#include <cstdint>

#include <GL/gl.h>

#include "support/clean_gl_test.h"

using Rgba = std::array<std::uint8_t, 4>;

class GraphicsTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // (x, y) with the origin at the top left, as the 2D mode draws.
    static Rgba pixelAt(int x, int y) {
        Rgba p{};
        glReadBuffer(GL_BACK);
        glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    static GLint integer(GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    static GLfloat real(GLenum name) {
        GLfloat value = 0;
        glGetFloatv(name, &value);
        return value;
    }
};
