// Matrix stacks, projections, viewport and clip planes, read back from OpenGL.
#include <cmath>

#include <GL/gl.h>

#include "graphics/render_types.h"
#include "math/matrix4.h"
#include "math/vector3.h"
#include "render_state/graphics_fixture.h"

namespace {

using MatrixTest = GraphicsTest;

void expectMatrixNear(const float* actual, const float* expected, const char* what) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " element " << i;
    }
}

// The graphics call takes its frustum bounds in a different order from glFrustum: here 2 is top,
// -1 bottom, -3 left and 1 right. The reference call therefore reorders them as (left, right,
// bottom, top) = (-3, 1, -1, 2) with the same near 1 and far 10.
TEST_F(MatrixTest, FrustumTakesTopBottomLeftRightAndHandsThemOnInOpenGLOrder) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gfx().frustum(2.0f, -1.0f, -3.0f, 1.0f, 1.0f, 10.0f);
    float actual[16];
    glGetFloatv(GL_PROJECTION_MATRIX, actual);
    // The projection is reset before the reference call because glFrustum multiplies onto the
    // current matrix. Without the reset the expected value would be the frustum applied twice.
    glLoadIdentity();
    glFrustum(-3.0, 1.0, -1.0, 2.0, 1.0, 10.0);
    float expected[16];
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    expectMatrixNear(actual, expected, "frustum");
    glMatrixMode(GL_MODELVIEW);
}

// The combined kind must come out as projection times modelview, with the projection on the left,
// for both the float query and the double query.
TEST_F(MatrixTest, CombinedKindIsProjectionTimesModelview) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, -5);
    glRotatef(30, 0, 1, 0);

    float combined[16];
    gfx().getMatrix(MATRIX_MODELVIEW_PROJECTION, combined);
    double combinedDouble[16];
    gfx().getMatrixDouble(MATRIX_MODELVIEW_PROJECTION, combinedDouble);

    // OpenGL itself forms the expected product on the projection stack.
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glMatrixMode(GL_PROJECTION);
    // glMultMatrixf right-multiplies the current stack, so the projection stack now holds P × M.
    // This is the order the combined query has to match.
    glMultMatrixf(modelview);
    float expected[16];
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    glMatrixMode(GL_MODELVIEW);
    expectMatrixNear(combined, expected, "float");

    // The double result is checked against the float reference, so the 1e-5 tolerance also absorbs
    // the float rounding in the expected value.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(combinedDouble[i], expected[i], 1e-5) << "double element " << i;
    }
}

// A known kind copies its stack out. Here texture[0], [5] and [10] are the diagonal of the texture
// matrix, scaled by 2, 3 and 4.
TEST_F(MatrixTest, MatrixQueriesByKindAndUnknownKindsLeaveTheDestination) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(2, 3, 4);
    glMatrixMode(GL_MODELVIEW);
    float texture[16];
    gfx().getMatrix(MATRIX_TEXTURE, texture);
    EXPECT_FLOAT_EQ(texture[0], 2.0f);
    EXPECT_FLOAT_EQ(texture[5], 3.0f);
    EXPECT_FLOAT_EQ(texture[10], 4.0f);

    // Filling both arrays with 7 makes any write by the query show up, even a write of a plausible
    // matrix.
    float untouched[16];
    double untouchedDouble[16];
    for (int i = 0; i < 16; ++i) {
        untouched[i] = 7.0f;
        untouchedDouble[i] = 7.0;
    }
    // Kind 0 for the float query and kind 5 for the double query are treated as unknown. Neither
    // call may touch its destination.
    gfx().getMatrix(0, untouched);
    gfx().getMatrixDouble(5, untouchedDouble);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(untouched[i], 7.0f);
        EXPECT_EQ(untouchedDouble[i], 7.0);
    }
}

TEST_F(MatrixTest, PushMatrixOfLeavesItsStackCurrent) {
    // pushMatrixOf makes its stack current as well as pushing it. The depth going from 1 to 2
    // shows exactly one push, and popMatrixOf takes it back to 1.
    gfx().pushMatrixOf(MATRIX_PROJECTION);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 2);
    gfx().popMatrixOf(MATRIX_PROJECTION);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);

    gfx().setMatrixMode(MATRIX_TEXTURE);
    // Mode 4 is ignored, so the texture mode chosen just before stays current.
    gfx().setMatrixMode(4);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_TEXTURE);
    gfx().setMatrixMode(MATRIX_MODELVIEW);
}

TEST_F(MatrixTest, RotateTurnsAboutXThenYThenZ) {
    gfx().rotate(Vector3(90.0f, 90.0f, 0.0f));
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Rx(90) Ry(90) sends +x to +y; the reverse order would send it to -z.
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[2], 0.0f, 1e-6f);
}

// Matrix4 row 3 lands at flat indices 12 to 15, OpenGL's translation column. The matrix is
// therefore handed over in its storage order, with no transpose.
TEST_F(MatrixTest, Matrix4IsHandedOverInStorageOrder) {
    Matrix4 translation = Matrix4::IDENTITY;
    translation.m[3][0] = 5.0f;
    translation.m[3][1] = 6.0f;
    gfx().loadMatrix(translation);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_FLOAT_EQ(m[13], 6.0f);
    // multMatrix composes onto the current matrix. A second translation by 5 in x takes element 12
    // from 5 to 10.
    gfx().multMatrix(translation);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 10.0f);
}

// A zero width or a negative height makes setViewport return false and leave the viewport at W×H.
// A valid size always gets the origin (0, 0).
TEST_F(MatrixTest, ViewportRefusesAnEmptySize) {
    glViewport(0, 0, W, H);
    EXPECT_FALSE(gfx().setViewport(0, 600));
    EXPECT_FALSE(gfx().setViewport(200, -1));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], W);
    EXPECT_EQ(viewport[3], H);

    EXPECT_TRUE(gfx().setViewport(200, 100));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    // The full-window viewport is restored for the tests that follow.
    glViewport(0, 0, W, H);
}

// begin2D pushes both stacks, giving a depth of 2 on each, and leaves modelview current.
// end2D(true) pops both stacks back to depth 1.
TEST_F(MatrixTest, Begin2DPutsTheOriginTopLeftAndEndRestoresBothStacks) {
    gfx().begin2D(W, H);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 2);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 2);
    // Seen through the flipped y axis the rectangle winds clockwise.
    glDisable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);
    // In top-left coordinates this rectangle covers pixels x 0–9 and y 0–4. The reads at (10, 4)
    // and (9, 5) show that both far edges are exclusive and that y grows downwards.
    glRecti(0, 0, 10, 5);
    gfx().end2D(true);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);

    EXPECT_EQ(pixelAt(0, 0)[0], 255);
    EXPECT_EQ(pixelAt(9, 4)[0], 255);
    EXPECT_EQ(pixelAt(10, 4)[0], 0);
    EXPECT_EQ(pixelAt(9, 5)[0], 0);
}

// p[5] is cot(60°/2) ≈ 1.732, so the third argument is the vertical field of view. p[0] divides
// that by W/H. With near 0.5 and far 100, p[14] = -100/99.5 ≈ -1.005.
TEST_F(MatrixTest, Begin3DTakesItsAspectFromTheGraphicsSize) {
    gfx().begin3D(0.5f, 100.0f, 60.0f);
    float p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    const float focal = 1.0f / std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
    EXPECT_NEAR(p[5], focal, 1e-4f);
    EXPECT_NEAR(p[0], focal * H / W, 1e-4f);
    EXPECT_NEAR(p[14], -2.0f * 100.0f * 0.5f / (100.0f - 0.5f), 1e-4f);
    gfx().end3D();

    // With no third argument the field of view is 45°, so p[5] = cot(22.5°) ≈ 2.414.
    gfx().begin3D(1.0f, 10.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    EXPECT_NEAR(p[5], 1.0f / std::tan(22.5f * static_cast<float>(M_PI) / 180.0f), 1e-4f);
    gfx().end3D();
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
}

TEST_F(MatrixTest, ClipBoxPlanesKeepTheInsideAndSwitchAsAGroup) {
    // Each argument becomes the constant term of one plane unchanged. The sixth goes to plane 0
    // (+z), the fifth to plane 1 (-z), the third to plane 2 (+x), the fourth to plane 3 (-x), the
    // first to plane 4 (-y) and the second to plane 5 (+y). For example, plane 0 keeps z − 5 ≥ 0.
    gfx().setClipBox(4.0f, -3.0f, -2.0f, 1.0f, 20.0f, -5.0f);
    const double expected[6][4] = {
        {0, 0, 1, -5}, {0, 0, -1, 20}, {1, 0, 0, -2}, {-1, 0, 0, 1}, {0, -1, 0, 4}, {0, 1, 0, -3},
    };
    for (int i = 0; i < 6; ++i) {
        double plane[4];
        glGetClipPlane(GL_CLIP_PLANE0 + i, plane);
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(plane[k], expected[i][k]) << "plane " << i;
        }
    }
    // enableClipBox switches planes 0 to 5 together, in both directions.
    gfx().enableClipBox(true);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0 + i)) << i;
    }
    gfx().enableClipBox(false);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + i)) << i;
    }
}

TEST_F(MatrixTest, OnlyClipPlaneZeroCanBeSwitchedOrSetSingly) {
    const double equation[4] = {1, 2, 3, 4};
    const double other[4] = {5, 6, 7, 8};
    // Only index 0 reaches OpenGL. Index 1 is not written, so plane 1 must not end up holding the
    // equation passed for it.
    gfx().setClipPlane(0, equation);
    gfx().setClipPlane(1, other);
    double plane[4];
    glGetClipPlane(GL_CLIP_PLANE0, plane);
    EXPECT_EQ(plane[3], 4.0);
    glGetClipPlane(GL_CLIP_PLANE1, plane);
    // Only a mismatch is asserted, because what plane 1 held before the call is not fixed here.
    EXPECT_NE(plane[3], 8.0);

    // enableClipPlane ignores index 1 in the same way, while index 0 switches plane 0 on and off.
    gfx().enableClipPlane(1, true);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
    gfx().enableClipPlane(0, true);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    gfx().enableClipPlane(0, false);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

}  // namespace
