// The blur trail: copies of a texture in one primitive, each further one
// shifted along the direction, fainter, and showing a smaller central window
// of the texture. Read back through feedback mode.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "support/clean_gl_test.h"
#include "support/window_feedback.h"
#include "texture/texture.h"

namespace {

// One copy as drawn in the trail's own top-left view: its corner, the alpha
// it is drawn with and its texture window lo..hi (v runs from hi at the top
// edge to lo at the bottom edge).
struct Copy {
    float x, y;
    float alpha;
    float lo, hi;
};

struct TrailCase {
    const char* name;
    int count;
    float zoom, alpha, step, dirX, dirY;
    std::vector<Copy> copies;
};

// The texture is 64 x 32; scaled by (1.3, 0.7) each copy is trunc(83.2) = 83
// by trunc(22.4) = 22 pixels, drawn at (40, 30) of a 1024 x 768 view.
constexpr float COPY_W = 83;
constexpr float COPY_H = 22;

const TrailCase CASES[] = {
    {"one copy", 1, 0.6f, 0.9f, 5, 3, 4, {{40, 30, 0.9f, 0, 1}}},
    {"along (3, 4), five pixels a step",
     3,
     0.6f,
     0.9f,
     5,
     3,
     4,
     {{40, 30, 0.9f, 0, 1}, {43, 34, 0.45f, 0, 1}, {46, 38, 0.3f, 0.2f, 0.8f}}},
    {"no direction: stacked, zooming in",
     4,
     0.8f,
     0.8f,
     5,
     0,
     0,
     {{40, 30, 0.8f, 0, 1}, {40, 30, 0.4f, 0, 1}, {40, 30, 0.8f / 3, 0.2f, 0.8f}, {40, 30, 0.2f, 0.4f, 0.6f}}},
};

class BlurTrailTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
    }
};

TEST_F(BlurTrailTest, EachCopyIsShiftedFainterAndZoomed) {
    Texture texture(64, 32, false, false);
    for (const TrailCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const std::vector<WindowPolygon> quads = quadsFrom(captureWindowPolygons([&] {
            gfx().drawBlurTrail(&texture, c.count, c.zoom, c.alpha, c.step, 1.3f, 0.7f, c.dirX, c.dirY, 40, 30, W, H);
        }));
        ASSERT_EQ(quads.size(), c.copies.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "copy " << i);
            const Copy& e = c.copies[i];
            // Corners top-left, bottom-left, bottom-right, top-right; the window
            // counts y up from the bottom.
            const float corner[4][2] = {
                {e.x, e.y}, {e.x, e.y + COPY_H}, {e.x + COPY_W, e.y + COPY_H}, {e.x + COPY_W, e.y}};
            const float tex[4][2] = {{e.lo, e.hi}, {e.lo, e.lo}, {e.hi, e.lo}, {e.hi, e.hi}};
            for (int v = 0; v < 4; ++v) {
                const WindowVertex& got = quads[i][v];
                EXPECT_NEAR(got.x, corner[v][0], 1e-3f) << "vertex " << v;
                EXPECT_NEAR(got.y, H - corner[v][1], 1e-3f) << "vertex " << v;
                EXPECT_NEAR(got.tex[0], tex[v][0], 1e-6f) << "vertex " << v;
                EXPECT_NEAR(got.tex[1], tex[v][1], 1e-6f) << "vertex " << v;
                for (int k = 0; k < 3; ++k) {
                    EXPECT_FLOAT_EQ(got.color[k], 1.0f);
                }
                EXPECT_NEAR(got.color[3], e.alpha, 1e-6f) << "vertex " << v;
            }
        }
    }
}

TEST_F(BlurTrailTest, BothMatricesAreRestoredWithTheModelviewCurrent) {
    Texture texture(64, 32, false, false);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-3, 5, -2, 7, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glMatrixMode(GL_PROJECTION);

    gfx().drawBlurTrail(&texture, 3, 0.5f, 1, 2, 1, 1, 1, 0, 0, 0, 640, 480);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, projection));
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, modelview));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), texture.getId());
}

}  // namespace
