// Stencil rectangles to the raster position. The shared GL fixture's context
// has no stencil buffer, so this process makes its one Graphics with eight
// stencil bits, its dialogs recorded like every test's.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics.h"
#include "support/recorded_dialogs_os.h"
#include "texture/texture.h"

namespace {

constexpr int W = 1024;
constexpr int H = 768;

Graphics& stencilGraphics() {
    static RecordedDialogsOs os;
    static Graphics graphics("stencil test", 0, W, H, 32, 0, 16, 8, 0, true, GFX_NICEST | GFX_POPUP);
    return graphics;
}

TEST(StencilCopyTest, AStencilRectangleIsCopiedToTheRasterPosition) {
    Graphics& gfx = stencilGraphics();
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_GE(stencilBits, 8);
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Stencil 7 over the top-left 32 x 16 pixels (OpenGL rows 752 to 767).
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 7, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glBegin(GL_QUADS);
    glVertex2i(0, H - 16);
    glVertex2i(32, H - 16);
    glVertex2i(32, H);
    glVertex2i(0, H);
    glEnd();
    glDisable(GL_STENCIL_TEST);

    Texture texture(16, 16, false, false);
    glBindTexture(GL_TEXTURE_2D, 0);
    glRasterPos2i(300, 200);
    ASSERT_TRUE(gfx.copyStencilRect(0, 0, 32, 16, &texture));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), texture.getId());
    // A border of one pixel round the copy shows it did not spill.
    std::vector<GLubyte> stencil(34 * 18);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(299, 199, 34, 18, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    int wrong = 0;
    for (int row = 0; row < 18; ++row) {
        for (int column = 0; column < 34; ++column) {
            const bool inside = row >= 1 && row <= 16 && column >= 1 && column <= 32;
            wrong += stencil[static_cast<size_t>(row) * 34 + column] != (inside ? 7 : 0);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
