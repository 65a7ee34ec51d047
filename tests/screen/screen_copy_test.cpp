// Screen rectangles into textures, and depth rectangles to the raster
// position (stencil rectangles are in stencil_copy_test.cpp). Rectangles count y down from the top of the 768-row
// drawable; OpenGL counts rows up from the bottom.
#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "support/clean_gl_test.h"
#include "texture/texture.h"

namespace {

// x and y are the top-left corner counted from the drawable's top-left; w and h are the size in
// pixels.
struct Rect {
    int x, y, w, h;
};

class ScreenCopyTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        // One unit per pixel with the origin at the bottom-left, so vertices and raster positions
        // are window pixels; texturing, blending and dithering are off so written pixels keep
        // their exact values.
        glOrtho(0, W, 0, H, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_DITHER);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override {
        // Leaves no texture bound for later tests.
        glBindTexture(GL_TEXTURE_2D, 0);
        CleanGlTest::TearDown();
    }

    // Every pixel of the drawable gets a colour that names its column and its
    // OpenGL row.
    static std::uint32_t patternAt(int column, int row) {
        // Packs the column's and row's low bytes into the first two bytes and their high bits into
        // the third, alpha 255; column 960 (0x3C0), row 700 (0x2BC) gives 0xFF32BCC0, and no two
        // pixels of the drawable share a value.
        return static_cast<std::uint32_t>(column & 255) | static_cast<std::uint32_t>(row & 255) << 8 |
               static_cast<std::uint32_t>((column >> 8) << 4 | (row >> 8)) << 16 | 0xFFu << 24;
    }
    static void fillWithPattern() {
        std::vector<std::uint32_t> pixels(static_cast<size_t>(W) * H);
        for (int row = 0; row < H; ++row) {
            for (int column = 0; column < W; ++column) {
                pixels[static_cast<size_t>(row) * W + column] = patternAt(column, row);
            }
        }
        // Raster position (0, 0) is the bottom-left pixel, so array row 0 lands on OpenGL row 0.
        glRasterPos2i(0, 0);
        glDrawPixels(W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    static GLuint boundTexture() {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return static_cast<GLuint>(bound);
    }
    static float depthAt(int column, int row) {
        GLfloat depth = -1.0f;
        glReadPixels(column, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
};

TEST_F(ScreenCopyTest, ARectangleLandsInTheTextureCountedFromTheTop) {
    fillWithPattern();
    Texture texture(16, 16, false, false);
    // The first is the caller's case: with 768 rows, (0, 0, 256, 256) starts
    // at OpenGL row 512, the top-left corner of the drawable.
    for (const Rect r : {Rect{0, 0, 256, 256}, Rect{100, 50, 64, 32}, Rect{960, 700, 64, 68}}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
        // Unbinding first lets the check below show that the copy bound the texture itself.
        glBindTexture(GL_TEXTURE_2D, 0);
        ASSERT_TRUE(gfx().copyScreenToTexture(r.x, r.y, r.w, r.h, &texture));
        EXPECT_EQ(boundTexture(), texture.getId());

        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        // The texture started at 16 x 16; the copy must have resized it to the rectangle.
        ASSERT_EQ(w, r.w);
        ASSERT_EQ(h, r.h);
        std::vector<std::uint32_t> texels(static_cast<size_t>(r.w) * r.h);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // For (100, 50, 64, 32) this is 768 - 50 - 32 = 686, so texel row 0 must hold OpenGL row
        // 686, the rectangle's lowest; (960, 700, 64, 68) reaches the right edge and bottom 0.
        const int bottom = H - r.y - r.h;
        int wrong = 0;
        for (int j = 0; j < r.h; ++j) {
            for (int i = 0; i < r.w; ++i) {
                wrong += texels[static_cast<size_t>(j) * r.w + i] != patternAt(r.x + i, bottom + j);
            }
        }
        // The first texel is printed in hex so the column and row it came from can be read off the
        // pattern.
        EXPECT_EQ(wrong, 0) << "texel (0, 0) holds " << std::hex << texels[0];
    }
}

TEST_F(ScreenCopyTest, ANullTextureOrAnEmptyRectangleCopiesAndBindsNothing) {
    Texture texture(16, 16, false, false);
    const struct {
        Rect rect;
        const Texture* texture;
    } cases[] = {
        {{0, 0, 256, 0}, &texture},
        {{0, 0, 0, 256}, &texture},
        {{0, 0, -4, 256}, &texture},
        {{0, 0, 256, 256}, nullptr},
    };
    using Copy = bool (Graphics::*)(int, int, int, int, const Texture*);
    // The same four cases run through all three copy methods through a member-function pointer;
    // each must return false and leave texture 0 bound.
    for (const Copy copy : {&Graphics::copyScreenToTexture, &Graphics::copyDepthRect, &Graphics::copyStencilRect}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.rect.w << "x" << c.rect.h << (c.texture ? "" : " no texture"));
            glBindTexture(GL_TEXTURE_2D, 0);
            EXPECT_FALSE((gfx().*copy)(c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.texture));
            EXPECT_EQ(boundTexture(), 0u);
        }
    }
    GLint w = 0;
    // A width still of 16 shows that no case reached the texture.
    texture.bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 16);
}

TEST_F(ScreenCopyTest, ADepthRectangleIsCopiedToTheRasterPosition) {
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pixel writes reach the depth buffer only through the depth test.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // Depth 0.25 over the top-left 64 x 64 pixels (OpenGL rows 704 to 767).
    glBegin(GL_QUADS);
    // The orthographic projection maps z 0.5 to normalized depth -0.5, giving window depth (-0.5 +
    // 1) / 2 = 0.25.
    glVertex3f(0, H - 64, 0.5f);
    glVertex3f(64, H - 64, 0.5f);
    glVertex3f(64, H, 0.5f);
    glVertex3f(0, H, 0.5f);
    glEnd();

    Texture texture(16, 16, false, false);
    // The destination's bottom-left is (500, 100), so the 64 x 64 copy covers columns 500 to 563
    // and rows 100 to 163; 564, 164 and (499, 99) lie just outside and must keep depth 1.
    glRasterPos2i(500, 100);
    ASSERT_TRUE(gfx().copyDepthRect(0, 0, 64, 64, &texture));
    EXPECT_EQ(boundTexture(), texture.getId());
    for (const int column : {500, 531, 563}) {
        for (const int row : {100, 130, 163}) {
            EXPECT_NEAR(depthAt(column, row), 0.25f, 1e-3f) << column << "," << row;
        }
    }
    EXPECT_EQ(depthAt(564, 100), 1.0f);
    EXPECT_EQ(depthAt(500, 164), 1.0f);
    EXPECT_EQ(depthAt(499, 99), 1.0f);
}

}  // namespace
