// The shifted frustum for depth of field, the depth-buffer occlusion test and
// window-to-world unprojection.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "support/clean_gl_test.h"

namespace {

using Matrix = std::array<GLdouble, 16>;

// Reads the named matrix query (GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX) into a new array of
// doubles, the form gluProject and gluUnProject take, so later matrix calls cannot change the
// snapshot.
Matrix current(GLenum which) {
    Matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

struct Window {
    GLdouble x, y, z;
};

// Uses the viewport and both matrices as they stand at the call, so it sees whatever
// setFocusFrustum left; the result is in window pixels with y counted up from the bottom and z in
// the depth range.
Window project(double x, double y, double z) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Matrix modelview = current(GL_MODELVIEW_MATRIX);
    const Matrix projection = current(GL_PROJECTION_MATRIX);
    Window w{};
    gluProject(x, y, z, modelview.data(), projection.data(), viewport, &w.x, &w.y, &w.z);
    return w;
}

using ProjectionToolsTest = CleanGlTest;

TEST_F(ProjectionToolsTest, AFocusFrustumWithoutEyeOffsetIsAPlainFrustum) {
    // The frustum multiplies whatever the projection holds.
    glMatrixMode(GL_PROJECTION);
    glScalef(2, 3, 1);
    glMatrixMode(GL_MODELVIEW);
    // The translation gives the modelview something to lose: the check at the end expects
    // setFocusFrustum to leave it as the identity, with the modelview mode current.
    glTranslatef(4, 5, 6);
    // Top is passed before bottom (0.75 then -0.75) where glFrustum below gets -0.75 then 0.75;
    // with no eye offset the two must give the same matrix, multiplied onto the scale.
    gfx().setFocusFrustum(-1, 1, 0.75f, -0.75f, 1, 100, 0, 0, 10);
    const Matrix focused = current(GL_PROJECTION_MATRIX);
    const Matrix modelview = current(GL_MODELVIEW_MATRIX);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 3, 1);
    glFrustum(-1, 1, -0.75, 0.75, 1, 100);
    EXPECT_EQ(focused, current(GL_PROJECTION_MATRIX));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(modelview, current(GL_MODELVIEW_MATRIX));
}

TEST_F(ProjectionToolsTest, AnEyeOffsetMovesEverythingButTheFocusPlane) {
    struct Seen {
        Window onFocusPlane, farBehind;
    };
    // The projection is reset first so the second call's frustum does not multiply onto the first.
    auto seenFrom = [](float eyeX, float eyeY) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gfx().setFocusFrustum(-1, 1, 0.75f, -0.75f, 1, 100, eyeX, eyeY, 10);
        // z = -10 lies on the focus plane at distance 10, and that point must stay within 0.001
        // pixels; the point at z = -60 must move more than 5 pixels in both x and y.
        return Seen{project(0.5, -0.25, -10), project(0.5, -0.25, -60)};
    };
    const Seen centre = seenFrom(0, 0);
    const Seen shifted = seenFrom(0.3f, -0.2f);
    EXPECT_NEAR(shifted.onFocusPlane.x, centre.onFocusPlane.x, 1e-3);
    EXPECT_NEAR(shifted.onFocusPlane.y, centre.onFocusPlane.y, 1e-3);
    EXPECT_GT(std::abs(shifted.farBehind.x - centre.farBehind.x), 5.0);
    EXPECT_GT(std::abs(shifted.farBehind.y - centre.farBehind.y), 5.0);
}

TEST_F(ProjectionToolsTest, APointIsOccludedOnlyBehindTheDepthAtItsPixelInsideTheViewport) {
    // Depth 0 everywhere outside the viewport: any read there would call the
    // point hidden. Inside, depth 0.5 over the left half and 1 over the right.
    glDepthMask(GL_TRUE);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Viewport and scissor cover columns 100 to 611 and rows 100 to 483, so only that area is
    // cleared back to depth 1.
    glViewport(100, 100, 512, 384);
    glScissor(100, 100, 512, 384);
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    // With identity matrices and GL_ALWAYS this quad writes depth 0.5 over x from -1 to 0, the
    // viewport's left half.
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(0, -1, 0);
    glVertex3f(0, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    glDisable(GL_DEPTH_TEST);

    // With identity matrices a point's window depth is (z + 1) / 2.
    const struct {
        const char* name;
        float x, y, z;
        bool occluded;
    } cases[] = {
        {"behind the near half", -0.5f, 0, 0.5f, true},         {"in front of the near half", -0.5f, 0, -0.5f, false},
        {"over the far half", 0.5f, 0.3f, 0.98f, false},        {"right of the viewport", 1.5f, 0, 0.5f, false},
        {"on the viewport's right edge", 1.0f, 0, 0.5f, false}, {"below the viewport", -0.5f, -1.5f, 0.5f, false},
        {"left of the drawable", -1.5f, 0, 0.5f, false},
    };
    // Example: x = 1.0 maps to window column 100 + (1 + 1) / 2 * 512 = 612, just past the
    // viewport's last column 611, where the depth is 0, so the point must not be reported as
    // occluded.
    for (const auto& c : cases) {
        EXPECT_EQ(gfx().isPointOccluded(c.x, c.y, c.z), c.occluded) << c.name;
    }
}

TEST_F(ProjectionToolsTest, UnProjectReturnsTheWorldPointThatProjectedThere) {
    // A viewport not at the origin checks that unProject accounts for its offset.
    glViewport(100, 50, 640, 480);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(60, 4.0 / 3.0, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, -1, -20);
    glRotatef(30, 0.2f, 1, 0.1f);
    for (const std::array<double, 3> point : {std::array<double, 3>{0, 0, 0}, {3, -2, 5}, {-4, 1.5, -6}}) {
        const Window w = project(point[0], point[1], point[2]);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(gfx().unProject(w.x, w.y, w.z, &x, &y, &z), GL_TRUE);
        EXPECT_NEAR(x, point[0], 1e-6);
        EXPECT_NEAR(y, point[1], 1e-6);
        EXPECT_NEAR(z, point[2], 1e-6);
    }
    double x = 0, y = 0;
    // Passing no z pointer must make unProject fail with GL_FALSE rather than write.
    EXPECT_EQ(gfx().unProject(320, 240, 0.5, &x, &y, nullptr), GL_FALSE);
}

}  // namespace
