// Textures drawn as quads on the screen and in space, and filled from the
// frame buffer.
#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "math/color.h"
#include "png_fixture.h"
#include "support/clean_gl_test.h"
#include "support/window_feedback.h"
#include "texture/texture.h"

namespace {

// Fixture for the drawing tests: each test starts on a colour buffer cleared to transparent black,
// with face culling and depth testing off, so a quad shows whatever its winding and any pixel
// outside it reads back as all zeros.
class TextureDrawTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Top-left origin, as the 2D mode draws.
    static Rgba8 pixelAt(int x, int y) {
        // readPixels counts rows from the bottom of the window, so top-left row y becomes H - 1 -
        // y; for y = 0 the read comes from window row H - 1.
        const std::vector<std::uint8_t> p = readPixels(x, H - 1 - y, 1, 1);
        return {p[0], p[1], p[2], p[3]};
    }

    // Runs emit between beginQuads and end inside 2D mode, captures the resulting polygons in
    // window coordinates and expects exactly one quad; if there is none it still returns a
    // 4-vertex polygon, so callers can index it safely.
    template <typename Emit>
    static WindowPolygon quadIn2D(Emit emit) {
        gfx().begin2D(W, H);
        const std::vector<WindowPolygon> quads = quadsFrom(captureWindowPolygons([&] {
            gfx().beginQuads();
            emit();
            gfx().end();
        }));
        gfx().end2D();
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? WindowPolygon(4) : quads.front();
    }

    // Expected position and texture coordinates of one captured vertex.
    struct Corner {
        float x, y;  // top-left screen pixels, or world units in space
        float s, t;
    };
    // Vertex i is checked against corners[i], so the order a draw call emits its corners is tested
    // as well as where they land. With screen set, window y (counted upward) is turned into
    // top-left y: window y H - 70 becomes 70.
    static void expectCorners(const WindowPolygon& quad, const Corner (&corners)[4], bool screen) {
        for (int i = 0; i < 4; ++i) {
            const float y = screen ? static_cast<float>(H) - quad[i].y : quad[i].y;
            EXPECT_NEAR(quad[i].x, corners[i].x, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(y, corners[i].y, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(quad[i].tex[0], corners[i].s, 1e-6f) << "vertex " << i;
            EXPECT_NEAR(quad[i].tex[1], corners[i].t, 1e-6f) << "vertex " << i;
        }
    }
};

TEST_F(TextureDrawTest, DrawShowsThePictureUprightInItsColours) {
    const std::string file = writeFile("draw_corners.png", cornersPicture(8).png());
    const Texture texture(file.c_str(), TEX_NEAREST);
    glEnable(GL_TEXTURE_2D);
    // GL_REPLACE makes each fragment the texel's colour, so the pixels read back are the picture's
    // own colours and not a product with the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    texture.bind();
    gfx().begin2D(W, H);
    gfx().beginQuads();
    texture.draw(10, 20, 100, 50);
    gfx().end();
    gfx().end2D();

    // Each sample lies two pixels inside one corner of the 100 by 50 quad. Red at the top-left and
    // white at the bottom-right mean the picture is neither flipped nor mirrored.
    EXPECT_EQ(pixelAt(12, 22), RED);
    EXPECT_EQ(pixelAt(107, 22), GREEN);
    EXPECT_EQ(pixelAt(12, 67), BLUE);
    EXPECT_EQ(pixelAt(107, 67), WHITE);
    // Covers x 10-109 and y 20-69, nothing around it.
    EXPECT_EQ(pixelAt(10, 20), RED);
    EXPECT_EQ(pixelAt(109, 69), WHITE);
    const Rgba8 none{0, 0, 0, 0};
    EXPECT_EQ(pixelAt(9, 30), none);
    EXPECT_EQ(pixelAt(110, 30), none);
    EXPECT_EQ(pixelAt(30, 19), none);
    EXPECT_EQ(pixelAt(30, 70), none);
}

TEST_F(TextureDrawTest, DrawEmitsTheCornersWithTheWholeImage) {
    // An empty texture is enough here, since only the emitted coordinates are checked.
    const Texture texture(256, 256, false, false);
    // In top-left pixels the corners run bottom-left, bottom-right, top-right, top-left, and t = 0
    // sits on the bottom edge at y 70, so texture row 0 is drawn at the bottom.
    expectCorners(quadIn2D([&] { texture.draw(10, 20, 100, 50); }),
                  {{10, 70, 0, 0}, {110, 70, 1, 0}, {110, 20, 1, 1}, {10, 20, 0, 1}}, true);
}

// Regions are x, y, width and height in picture pixels from the top-left, so t is counted down
// from 1. For 0, 0, 128, 64 on 256 pixels, s runs from 0 to 128/256 = 0.5, and t runs from 1 -
// 64/256 = 0.75 at the bottom edge to 1 at the top.
TEST_F(TextureDrawTest, RegionsMapPixelsFromTheTopLeftOntoTheTextureBand) {
    const Texture texture(256, 256, false, false);
    const Corner band[4] = {{5, 45, 0.0f, 0.75f}, {85, 45, 0.5f, 0.75f}, {85, 5, 0.5f, 1.0f}, {5, 5, 0.0f, 1.0f}};
    expectCorners(quadIn2D([&] { texture.drawRegion(0, 0, 128u, 64u, 5, 5, 80, 40); }), band, true);
    // The float overload must give the same band as the integer one.
    expectCorners(quadIn2D([&] { texture.drawRegion(0.0f, 0.0f, 128.0f, 64.0f, 5, 5, 80, 40); }), band, true);
    // Here s runs from 64/256 = 0.25 to (64 + 64)/256 = 0.5, and t runs from 1 - (128 + 128)/256 =
    // 0 up to 1 - 128/256 = 0.5.
    expectCorners(quadIn2D([&] { texture.drawRegion(64, 128, 64u, 128u, 5, 5, 80, 40); }),
                  {{5, 45, 0.25f, 0.0f}, {85, 45, 0.5f, 0.0f}, {85, 5, 0.5f, 0.5f}, {5, 5, 0.25f, 0.5f}}, true);
    // The whole picture as a region is the same as draw.
    expectCorners(quadIn2D([&] { texture.drawRegion(0, 0, 256u, 256u, 10, 20, 100, 50); }),
                  {{10, 70, 0, 0}, {110, 70, 1, 0}, {110, 20, 1, 1}, {10, 20, 0, 1}}, true);
}

// drawInSpace takes a centre, a depth, and a full width and height. Centre 100, 200 with size 50
// by 40 gives x 75 to 125 and y 180 to 220.
TEST_F(TextureDrawTest, SpaceQuadsAreCentredFacingZ) {
    const Texture texture(256, 256, false, false);
    // Window coordinates equal world x and y; z = -5 is inside the volume.
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, W, 0, H, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    // The same capture as quadIn2D but without 2D mode, so the orthographic projection set above
    // applies.
    const auto capture = [&](auto emit) {
        const std::vector<WindowPolygon> quads = quadsFrom(captureWindowPolygons([&] {
            gfx().beginQuads();
            emit();
            gfx().end();
        }));
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? WindowPolygon(4) : quads.front();
    };
    const WindowPolygon whole = capture([&] { texture.drawInSpace(100, 200, -5, 50, 40); });
    // screen is false because world y is window y, so no flip is needed; the bottom-left corner
    // still comes first.
    expectCorners(whole, {{75, 180, 0, 0}, {125, 180, 1, 0}, {125, 220, 1, 1}, {75, 220, 0, 1}}, false);
    // With near -10 and far 10, glOrtho maps eye z -5 to normalised depth 0.5, which a 0 to 1
    // depth range turns into (0.5 + 1) / 2 = 0.75.
    for (const WindowVertex& v : whole) {
        EXPECT_NEAR(v.z, 0.75f, 1e-4f);  // depth of z = -5 in -10..10
    }
    // In space, the region form maps the same 128 by 64 top-left band as drawRegion does on the
    // screen.
    expectCorners(capture([&] { texture.drawRegionInSpace(100, 200, -5, 50, 40, 0, 0, 128, 64); }),
                  {{75, 180, 0.0f, 0.75f}, {125, 180, 0.5f, 0.75f}, {125, 220, 0.5f, 1.0f}, {75, 220, 0.0f, 1.0f}},
                  false);
}

class ScreenCopyToTextureTest : public TextureDrawTest {
protected:
    // Coloured columns: x 0-3 red, 4-7 green, the rest black; rows 0-1 from
    // the top white across the whole width.
    void SetUp() override {
        TextureDrawTest::SetUp();
        gfx().begin2D(W, H);
        gfx().fillRect(0, 0, 4, H, Color4(RED));
        gfx().fillRect(4, 0, 8, H, Color4(GREEN));
        // Drawn last, so the two white rows cover the red and green columns as well.
        gfx().fillRect(0, 0, W, 2, Color4(WHITE));
        gfx().end2D();
    }
    // Turns 0-255 bytes into the 0-to-1 floats of Color, always opaque.
    static Color Color4(Rgba8 c) { return Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f); }

    // Reads level 0 at the size OpenGL reports, not the size the Texture was created with, so a
    // copy that resizes the texture is seen as it really is.
    static std::vector<Rgba8> texels(const Texture& texture) {
        texture.bind();
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<Rgba8> result(static_cast<std::size_t>(width) * height);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, result.data());
        return result;
    }
};

TEST_F(ScreenCopyToTextureTest, ARectangleCountedFromTheTopBecomesTheTexture) {
    // Created 64 by 64; the copy must replace that size with the rectangle's.
    Texture texture(64, 64, false, false);
    // x 2, y 1 from the top, 4 wide and 3 high: columns 2-3 are red, columns 4-5 green, and screen
    // row 1 is white.
    texture.copyFromScreen(2, 1, 4, 3);
    const std::vector<Rgba8> copied = texels(texture);
    ASSERT_EQ(copied.size(), 12u);
    // Bottom row first: screen row 3, then 2, then row 1 (white) on top.
    const std::vector<Rgba8> expected = {RED, RED, GREEN, GREEN, RED, RED, GREEN, GREEN, WHITE, WHITE, WHITE, WHITE};
    EXPECT_EQ(copied, expected);
}

TEST_F(ScreenCopyToTextureTest, ZeroOrNegativeSizesCopyOnePixelAndNegativeCornersStartAtZero) {
    Texture texture(64, 64, false, false);
    // Width 0 becomes one pixel, column 5 (green), over rows 0 to 3 from the top. Bottom row
    // first, that gives rows 3 and 2 green, then rows 1 and 0 white.
    texture.copyFromScreen(5, 0, 0, 4);
    std::vector<Rgba8> copied = texels(texture);
    EXPECT_EQ(copied, (std::vector<Rgba8>{GREEN, GREEN, WHITE, WHITE}));

    // The corner -3, -9 starts at 0, 0, and height -1 becomes one row: row 0 at columns 0-1, both
    // white.
    texture.copyFromScreen(-3, -9, 2, -1);
    copied = texels(texture);
    EXPECT_EQ(copied, (std::vector<Rgba8>{WHITE, WHITE}));
}

TEST_F(ScreenCopyToTextureTest, SubCopyFillsTheLowerLeftCornerAndKeepsTheSize) {
    gfx().begin2D(W, H);
    // Marks the bottom two rows of column 0 white, so the lower-left corner can be told apart from
    // the rest of the red column.
    gfx().fillRect(0, H - 2, 1, H, Color4(WHITE));
    gfx().end2D();
    Texture texture(8, 8, false, false);
    // Copies a 2 by 2 block from the screen's lower-left corner into the texture's lower-left
    // corner. The texture stays 8 by 8, and its other texels stay zero.
    texture.copyFromScreenSub(2, 2);
    const std::vector<Rgba8> copied = texels(texture);
    ASSERT_EQ(copied.size(), 64u);
    // Rows are 8 texels wide, so indices 0 and 1 are the bottom row at x 0 and 1, and index 8 is x
    // 0 one row up.
    EXPECT_EQ(copied[0], WHITE);
    EXPECT_EQ(copied[1], RED);
    EXPECT_EQ(copied[8], WHITE);
    EXPECT_EQ(copied[2], (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(copied[63], (Rgba8{0, 0, 0, 0}));
}

TEST_F(ScreenCopyToTextureTest, ACubeMapTakesTheRectangleIntoEveryFace) {
    Texture cube(2, 2, true, false);
    // Columns 3 and 4 give red and green on screen row 2 (the texture's bottom row), with white on
    // row 1 above it.
    cube.copyFromScreen(3, 1, 2, 2);
    cube.bind();
    for (int face = 0; face < 6; ++face) {
        std::vector<Rgba8> copied(4);
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied.data());
        EXPECT_EQ(copied, (std::vector<Rgba8>{RED, GREEN, WHITE, WHITE})) << face;
    }
}

}  // namespace

// Thin bands across the screen as one triangle each must paint exactly the
// quads' pixels: rows of a noise picture, filtered, modulated, drawn opaque and
// added over a background, as the TV static draws them.
TEST_F(TextureDrawTest, OneTriangleBandsPaintExactlyTheQuadsPixels) {
    // Fills the picture from a fixed-seed pseudo-random sequence, so both paintings sample the
    // same texels on every run.
    PngPicture noise(256, 64, WHITE);
    std::uint32_t seed = 99;
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 256; ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.at(x, y) = Rgba8{static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                                   static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed >> 20)};
        }
    }
    const std::string file = writeFile("bands_noise.png", noise.png());
    const Texture texture(file.c_str(), TEX_BILINEAR);
    glEnable(GL_TEXTURE_2D);
    // GL_MODULATE multiplies each texel by the colour set inside paint, so both colour and alpha
    // reach the blend.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    texture.bind();

    constexpr int ROW = 2;
    // Each pass paints the bands twice, once as quads in 2D mode and once as one triangle per band
    // in bands mode, then compares the two screens byte for byte.
    for (const bool blended : {false, true}) {
        SCOPED_TRACE(blended ? "added rows" : "opaque rows");
        const auto paint = [&](bool asTriangles) {
            // Cleared inside paint, so both paintings start from the same background.
            glClearColor(0.2f, 0.4f, 0.6f, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (blended) {
                glEnable(GL_BLEND);
                // Adds source to destination, so a pixel drawn twice or missed changes the result.
                glBlendFunc(GL_ONE, GL_ONE);
            }
            glColor4f(0.7f, 0.6f, 0.5f, 0.9f);
            if (asTriangles) {
                gfx().beginBands2D(W, H, ROW);
                gfx().beginTriangles();
            } else {
                gfx().begin2D(W, H);
                gfx().beginQuads();
            }
            for (int i = 0; i < H / ROW; ++i) {
                const int row = (i * 7) % 64;
                // Widths run from 129 to 255 (129 plus 0 to 126), so a region never passes the
                // 256-texel width; for i = 1 the width is 129 + 37 = 166.
                const unsigned width = 129u + static_cast<unsigned>(i * 37) % 127u;
                if (asTriangles) {
                    texture.drawRegionToRightEdge(0, row, width, 1u, 0, ROW * i, W, ROW);
                } else {
                    texture.drawRegion(0, row, width, 1u, 0, ROW * i, W, ROW);
                }
            }
            gfx().end();
            if (asTriangles) {
                gfx().endBands2D();
            } else {
                gfx().end2D();
            }
            // Blending is turned off again so the next painting starts opaque.
            glDisable(GL_BLEND);
            return readPixels(0, 0, W, H);
        };
        const std::vector<std::uint8_t> quads = paint(false);
        const std::vector<std::uint8_t> triangles = paint(true);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            differing += quads[i] != triangles[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << "of " << quads.size() << " bytes";
        // Read after the triangle painting, which runs last, so the viewport must already be back
        // at the full window width.
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], W) << "the bands mode puts the viewport back";
    }
}
