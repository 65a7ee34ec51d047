// Texture-coordinate generation, the shadow-map projection and point sprites.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/graphics_internal.h"
#include "graphics/render_types.h"
#include "math/matrix4.h"
#include "math/vector3.h"
#include "render_state/graphics_fixture.h"
#include "texture/texture.h"

namespace {

using TexgenTest = GraphicsTest;

// Reads GL_TEXTURE_GEN_MODE for one coordinate of the current texture unit.
GLint generationMode(GLenum coordinate) {
    GLint mode = 0;
    glGetTexGeniv(coordinate, GL_TEXTURE_GEN_MODE, &mode);
    return mode;
}

// Each row holds one generator's switch, its label and the generation mode it must set on R, S and
// T.
struct GeneratorCase {
    const char* name;
    void (Graphics::*enable)(bool);
    GLint mode;
};

// Switching a generator on sets its mode on R, S and T and enables generation for all three.
// Switching it off disables all three.
TEST_F(TexgenTest, RstGeneratorsSetTheirModeAndSwitchAllThree) {
    const GeneratorCase cases[] = {
        {"reflection", &Graphics::enableReflectionMap, GL_REFLECTION_MAP},
        {"eye linear", &Graphics::enableEyeLinearGen, GL_EYE_LINEAR},
        {"object linear", &Graphics::enableObjectLinearGen, GL_OBJECT_LINEAR},
        {"normal map", &Graphics::enableNormalMap, GL_NORMAL_MAP},
    };
    for (const GeneratorCase& c : cases) {
        (gfx().*c.enable)(true);
        for (GLenum coordinate : {GL_R, GL_S, GL_T}) {
            EXPECT_EQ(generationMode(coordinate), c.mode) << c.name;
        }
        for (GLenum generation : {GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}) {
            EXPECT_TRUE(glIsEnabled(generation)) << c.name;
        }
        (gfx().*c.enable)(false);
        for (GLenum generation : {GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}) {
            EXPECT_FALSE(glIsEnabled(generation)) << c.name;
        }
    }
}

TEST_F(TexgenTest, NormalMapSwitchesCubeMapTexturing) {
    // The normal-map generator also switches cube-map texturing, in both directions.
    gfx().enableNormalMap(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    gfx().enableNormalMap(false);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
}

TEST_F(TexgenTest, SphereMapGeneratesSAndTWithoutAnOpenGLError) {
    // Sphere mapping is set on S and T only, and R generation stays off. The error check shows
    // that no mode call was rejected.
    gfx().enableSphereMap(true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(generationMode(GL_S), GL_SPHERE_MAP);
    EXPECT_EQ(generationMode(GL_T), GL_SPHERE_MAP);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));

    // enableSphereMapST only toggles S and T generation. The sphere-map mode stays in place across
    // the switch.
    gfx().enableSphereMapST(false);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    gfx().enableSphereMapST(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(generationMode(GL_S), GL_SPHERE_MAP);
    gfx().enableSphereMap(false);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
}

TEST_F(TexgenTest, ShadowProjectionUsesTheMatrixRowsAndComparesDepth) {
    Matrix4 projector;
    for (int i = 0; i < 16; ++i) {
        // Entries 1 to 16 in row order make every term distinct, so any transpose or row mix-up
        // would be caught.
        projector.m[i / 4][i % 4] = static_cast<float>(i + 1);
    }
    Texture depth(16, 16, false, true);
    gfx().setShadowProjection(projector, depth);

    const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    for (int i = 0; i < 4; ++i) {
        GLfloat plane[4];
        // The eye plane of coordinate i is column i of the Matrix4 storage. For example, the S
        // plane is (m[0][0], m[1][0], m[2][0], m[3][0]) = (1, 5, 9, 13).
        glGetTexGenfv(coordinates[i], GL_EYE_PLANE, plane);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(plane[k], projector.m[k][i]) << "coordinate " << i << " term " << k;
        }
        EXPECT_EQ(generationMode(coordinates[i]), GL_EYE_LINEAR);
    }
    // The depth texture is left bound, with depth comparison set to LEQUAL. An alpha test of
    // GEQUAL 0.99 is also installed.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(depth.getId()));
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, &value);
    EXPECT_EQ(value, GL_COMPARE_R_TO_TEXTURE_ARB);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
    EXPECT_FLOAT_EQ(real(GL_ALPHA_TEST_REF), 0.99f);

    // Switching the projection off disables generation on S, T, R and Q and the alpha test.
    // Switching it on brings them back.
    gfx().enableShadowProjection(false);
    for (GLenum generation : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
        EXPECT_FALSE(glIsEnabled(generation));
    }
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    gfx().enableShadowProjection(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_Q));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
}

// The point parameters go through the entry points the extension loader
// fetches. The loader cannot run under Xvfb (no swap control there), so these
// tests hand over the OpenGL 1.4 functions it would have fetched.
class PointSpriteTest : public GraphicsTest {
protected:
    // The loader's entry points are saved and replaced with the core functions. TearDown puts the
    // saved ones back, so later tests see what the loader had set.
    void SetUp() override {
        GraphicsTest::SetUp();
        savedScalar = graphics_detail::glPointParameterfFn;
        savedVector = graphics_detail::glPointParameterfvFn;
        graphics_detail::glPointParameterfFn = glPointParameterf;
        graphics_detail::glPointParameterfvFn = glPointParameterfv;
    }
    void TearDown() override {
        graphics_detail::glPointParameterfFn = savedScalar;
        graphics_detail::glPointParameterfvFn = savedVector;
        GraphicsTest::TearDown();
    }

private:
    graphics_detail::PointParameterfFn savedScalar = nullptr;
    graphics_detail::PointParameterfvFn savedVector = nullptr;
};

TEST_F(PointSpriteTest, MaximumSizeIsClampedToTheCurrentMaximum) {
    // The maximum is first set through the same entry point, so the clamp has a known bound.
    graphics_detail::glPointParameterfFn(GL_POINT_SIZE_MAX, 32.0f);
    // With the maximum at 32, a request for 64 is clamped to 32. The later request for 16 is below
    // the bound and is kept.
    gfx().setPointSprites(64.0f, Vector3(1.0f, 0.5f, 0.25f));
    EXPECT_FLOAT_EQ(real(GL_POINT_SIZE_MAX), 32.0f);
    gfx().setPointSprites(16.0f);
    EXPECT_FLOAT_EQ(real(GL_POINT_SIZE_MAX), 16.0f);

    // After the second call the minimum size is 0.1, the fade threshold 0.5 and the distance
    // attenuation (0, 0, -0.00001). Sprites are enabled with texture-coordinate replacement.
    EXPECT_FLOAT_EQ(real(GL_POINT_SIZE_MIN), 0.1f);
    EXPECT_FLOAT_EQ(real(GL_POINT_FADE_THRESHOLD_SIZE), 0.5f);
    GLfloat attenuation[3];
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    EXPECT_FLOAT_EQ(attenuation[0], 0.0f);
    EXPECT_FLOAT_EQ(attenuation[1], 0.0f);
    EXPECT_FLOAT_EQ(attenuation[2], -0.00001f);
    GLint replace = 0;
    glGetTexEnviv(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, &replace);
    EXPECT_EQ(replace, GL_TRUE);
    EXPECT_TRUE(glIsEnabled(GL_POINT_SPRITE_ARB));
}

TEST_F(TexgenTest, PointSpritesWithoutTheExtensionEntryPointsStillSwitchSpritesOn) {
    const auto scalar = graphics_detail::glPointParameterfFn;
    const auto vector = graphics_detail::glPointParameterfvFn;
    // With both entry points null, setPointSprites skips the point parameters, so the maximum size
    // read beforehand must be unchanged.
    graphics_detail::glPointParameterfFn = nullptr;
    graphics_detail::glPointParameterfvFn = nullptr;
    const GLfloat maximum = real(GL_POINT_SIZE_MAX);
    gfx().setPointSprites(1.0f);
    // The pointers are restored straight after the call and before any expectation. The nulls
    // therefore never reach another call.
    graphics_detail::glPointParameterfFn = scalar;
    graphics_detail::glPointParameterfvFn = vector;

    EXPECT_FLOAT_EQ(real(GL_POINT_SIZE_MAX), maximum);
    GLint replace = 0;
    glGetTexEnviv(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, &replace);
    EXPECT_EQ(replace, GL_TRUE);
    EXPECT_TRUE(glIsEnabled(GL_POINT_SPRITE_ARB));
}

}  // namespace
