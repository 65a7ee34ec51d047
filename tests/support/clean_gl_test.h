// GlTest for tests that change OpenGL state freely: each test starts with
// identity matrices and the full 1024 x 768 viewport, every attribute it
// changes is put back afterwards, and an OpenGL error it leaves behind fails
// it.
#pragma once

#include <GL/gl.h>

#include "support/gl_test.h"

class CleanGlTest : public GlTest {
protected:
    static constexpr int W = 1024;
    static constexpr int H = 768;

    void SetUp() override {
        GlTest::SetUp();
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
    static Graphics& gfx() { return graphics(); }
};
