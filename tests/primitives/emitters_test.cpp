// Vertex emitters, the self-contained 2D rectangles and display lists.
#include <GL/gl.h>

#include <functional>
#include <vector>

#include "feedback_vertices.h"
#include "math/color.h"
#include "object_view.h"

namespace {

struct Emitted {
    float x, y, z;
    float r, g, b, a;
};

// One emitter call under test, with the vertices it must send, in order.
struct EmitterCase {
    const char* name;
    std::function<void(Graphics&)> emit;
    std::vector<Emitted> expected;
};

using EmitterTest = ObjectViewTest;

TEST_F(EmitterTest, EachEmitterSendsItsVerticesAndColoursInOrder) {
    const Color c1(1.0f, 0.0f, 0.0f, 0.5f);
    const Color c2(0.0f, 1.0f, 0.0f, 0.25f);
    // Each case draws in the current colour, white, unless it passes its own. The two quad
    // emitters take the same numbers yet expect opposite vertical order: quadVertices starts at y
    // 2, colorQuadVertices at y 3.
    const EmitterCase cases[] = {
        {"vertex", [](Graphics& g) { g.vertex(1, 2, 3); }, {{1, 2, 3, 1, 1, 1, 1}}},
        {"colorVertex", [&](Graphics& g) { g.colorVertex(1, 2, 3, c1); }, {{1, 2, 3, 1, 0, 0, 0.5f}}},
        {"line2D", [](Graphics& g) { g.line2D(1, 2, -3, -1); }, {{1, 2, 0, 1, 1, 1, 1}, {-3, -1, 0, 1, 1, 1, 1}}},
        {"gradientLine2D",
         [&](Graphics& g) { g.gradientLine2D(1, 2, -3, -1, c1, c2); },
         {{1, 2, 0, 1, 0, 0, 0.5f}, {-3, -1, 0, 0, 1, 0, 0.25f}}},
        {"segment3D",
         [](Graphics& g) { g.segment3D(1, 2, 3, -1, -2, -3); },
         {{1, 2, 3, 1, 1, 1, 1}, {-1, -2, -3, 1, 1, 1, 1}}},
        {"colorSegment3D",
         [&](Graphics& g) { g.colorSegment3D(1, 2, 3, -1, -2, -3, c1, c2); },
         {{1, 2, 3, 1, 0, 0, 0.5f}, {-1, -2, -3, 0, 1, 0, 0.25f}}},
        {"quadVertices",
         [](Graphics& g) { g.quadVertices(1, 3, 2, 2, 1); },
         {{1, 2, 2, 1, 1, 1, 1}, {3, 2, 2, 1, 1, 1, 1}, {3, 3, 2, 1, 1, 1, 1}, {1, 3, 2, 1, 1, 1, 1}}},
        {"colorQuadVertices",
         [&](Graphics& g) { g.colorQuadVertices(1, 3, 2, 2, 1, c2); },
         {{1, 3, 2, 0, 1, 0, 0.25f}, {3, 3, 2, 0, 1, 0, 0.25f}, {3, 2, 2, 0, 1, 0, 0.25f}, {1, 2, 2, 0, 1, 0, 0.25f}}},
    };
    for (const EmitterCase& c : cases) {
        // Reset before every case, so a colour left current by an earlier case cannot reach the
        // next one in place of white.
        glColor4f(1, 1, 1, 1);
        // Drawn as points so that feedback returns each vertex as its own point token, in emission
        // order.
        const std::vector<WindowVertex> points = capturePoints([&] {
            gfx().beginPoints();
            c.emit(gfx());
            gfx().end();
        });
        ASSERT_EQ(points.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point3 p = objectOf(points[i]);
            const Emitted& e = c.expected[i];
            EXPECT_TRUE(near(p.x, e.x) && near(p.y, e.y) && near(p.z, e.z))
                << c.name << " vertex " << i << " at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_TRUE(near(points[i].color[0], e.r) && near(points[i].color[1], e.g) &&
                        near(points[i].color[2], e.b) && near(points[i].color[3], e.a, 0.01f))
                << c.name << " vertex " << i << " colour";
        }
    }
}

class RectangleTest : public CleanGlTest {
protected:
    void SetUp() override {
        CleanGlTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // begin2D here pairs with end2D in TearDown, so every test body runs inside the 2D view;
        // the black clear above makes any pixel a shape misses read red 0.
        gfx().begin2D(W, H);
    }
    void TearDown() override {
        gfx().end2D();
        CleanGlTest::TearDown();
    }
    // Top-left pixel coordinates back from window coordinates.
    static void expectCorner(const WindowVertex& v, int x, int y, const char* what) {
        EXPECT_FLOAT_EQ(v.x, static_cast<float>(x)) << what;
        // Window y counts up from the bottom, so pixel row y is H minus window y; a corner at
        // window y H-40 is row 40.
        EXPECT_FLOAT_EQ(static_cast<float>(H) - v.y, static_cast<float>(y)) << what;
    }
    // readPixels takes bottom-up rows, so top-down row y is window row H-1-y; byte 0 is the
    // pixel's red value.
    static std::uint8_t redAt(int x, int y) { return readPixels(x, H - 1 - y, 1, 1)[0]; }
};

TEST_F(RectangleTest, FillRectRunsFromTheLowerLeftCornerAndSurvivesCulling) {
    // The construction state culls back faces; the 2D rectangle must face
    // the viewer through the flipped y axis.
    ASSERT_TRUE(glIsEnabled(GL_CULL_FACE));
    const std::vector<WindowPolygon> quads = quadsFrom(captureWindowPolygons([&] { gfx().fillRect(10, 20, 30, 40); }));
    ASSERT_EQ(quads.size(), 1u);
    // Corner 0, at row 40 (the larger y), is the bottom-left corner in top-down pixels, and corner
    // 2 is the opposite corner at (30, 20).
    expectCorner(quads[0][0], 10, 40, "first corner");
    expectCorner(quads[0][2], 30, 20, "opposite corner");

    gfx().fillRect(10, 20, 30, 40, Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The filled area is columns 10 to 29 and rows 20 to 39. The right and bottom edges at 30 and
    // 40 stay dark, as do column 9 and row 19.
    EXPECT_EQ(redAt(10, 20), 255);
    EXPECT_EQ(redAt(29, 39), 255);
    EXPECT_EQ(redAt(30, 30), 0);
    EXPECT_EQ(redAt(20, 40), 0);
    EXPECT_EQ(redAt(9, 30), 0);
    EXPECT_EQ(redAt(20, 19), 0);
}

// Two nested outlines make a frame two pixels wide on all four sides: every
// pixel of rows and columns 0, 1, 254 and 255 is lit, and nothing inside or
// outside them.
TEST_F(RectangleTest, NestedOutlinesLightExactlyTheirEdgePixels) {
    // Culling stays on: the strips must face the viewer like fillRect.
    ASSERT_TRUE(glIsEnabled(GL_CULL_FACE));
    gfx().rectOutline(0, 0, 255, 255, Color(1.0f, 0.0f, 0.0f, 1.0f));
    // This call passes no colour, yet the test expects its edge pixels to be red as well.
    gfx().rectOutline(1, 1, 254, 254);
    // Two rows and two columns past 255 are read too, so an outline drawn one pixel too long or
    // too wide shows up as a lit pixel that should be dark.
    constexpr int SIDE = 258;
    const std::vector<std::uint8_t> pixels = readPixels(0, H - SIDE, SIDE, SIDE);
    const auto onFrame = [](int v) { return v <= 1 || v >= 254; };
    int wrong = 0;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const bool lit = x <= 255 && y <= 255 && (onFrame(x) || onFrame(y));
            // Four bytes per pixel in bottom-up rows, so top-down row y is read from row SIDE-1-y.
            const std::uint8_t red = pixels[4 * ((SIDE - 1 - y) * SIDE + x)];
            if ((red == 255) != lit) {
                ADD_FAILURE_AT(__FILE__, __LINE__) << "pixel " << x << ", " << y << (lit ? " dark" : " lit");
                // Stop after eight wrong pixels so that a broken frame does not flood the output.
                if (++wrong == 8) {
                    return;
                }
            }
        }
    }
}

using DisplayListTest = CleanGlTest;

TEST_F(DisplayListTest, ListsAreMadeCalledAndDeletedOneAtATime) {
    unsigned lists[3];
    for (unsigned& list : lists) {
        list = gfx().beginList();
        GLint mode = 0;
        glGetIntegerv(GL_LIST_MODE, &mode);
        // beginList must compile only, not compile and execute.
        EXPECT_EQ(mode, GL_COMPILE);
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        gfx().endList();
        EXPECT_TRUE(glIsList(list));
    }
    // Clear the colour so that only running list 1 can set green back to 0.5.
    glColor4f(0, 0, 0, 0);
    gfx().callList(lists[1]);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[1], 0.5f);

    // The names are neighbours, so deleting more than one would show.
    ASSERT_EQ(lists[2], lists[1] + 1);
    gfx().deleteList(lists[1]);
    EXPECT_TRUE(glIsList(lists[0]));
    EXPECT_FALSE(glIsList(lists[1]));
    EXPECT_TRUE(glIsList(lists[2]));
    gfx().deleteList(lists[0]);
    gfx().deleteList(lists[2]);
}

}  // namespace
