// The selector numbers scenes pass, read back from OpenGL after each call.
#include <algorithm>

#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/render_types.h"
#include "render_state/graphics_fixture.h"
#include "texture/texture.h"

namespace {

using SelectorTest = GraphicsTest;

// Each row pairs a scene's source and destination selectors with the OpenGL factors they must
// produce.
struct BlendCase {
    int source, destination;
    GLenum glSource, glDestination;
};

// setBlend always enables blending and looks each side up in its own table. For example, selector
// 5 gives GL_SRC_ALPHA as a source but GL_ONE_MINUS_SRC_COLOR as a destination. Source values 5,
// 6, 9 and -1 all come out as GL_SRC_ALPHA. Destination 9 gives GL_DST_ALPHA, the same as 3.
TEST_F(SelectorTest, SetBlendMapsSourceAndDestinationThroughTheirOwnTables) {
    const BlendCase cases[] = {
        {0, 0, GL_ZERO, GL_ZERO},
        {1, 1, GL_ONE, GL_ONE},
        {2, 1, GL_SRC_ALPHA, GL_ONE},
        {3, 3, GL_DST_ALPHA, GL_DST_ALPHA},
        {4, 4, GL_SRC_COLOR, GL_DST_COLOR},
        {5, 5, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR},
        {6, 6, GL_SRC_ALPHA, GL_ONE_MINUS_DST_COLOR},
        {7, 7, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {4, 8, GL_SRC_COLOR, GL_ONE_MINUS_DST_ALPHA},
        {9, 9, GL_SRC_ALPHA, GL_DST_ALPHA},
        {-1, 2, GL_SRC_ALPHA, GL_SRC_ALPHA},
    };
    for (const BlendCase& c : cases) {
        // Blending is switched off before each call, so the enabled check proves that setBlend
        // itself turned it on.
        glDisable(GL_BLEND);
        gfx().setBlend(c.source, c.destination);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(integer(GL_BLEND_SRC), static_cast<GLint>(c.glSource)) << c.source << "/" << c.destination;
        EXPECT_EQ(integer(GL_BLEND_DST), static_cast<GLint>(c.glDestination)) << c.source << "/" << c.destination;
    }
}

TEST_F(SelectorTest, BlendShortcutsSetTheirFixedFactors) {
    // Factors set beforehand are overwritten: enableBlend(true) always installs GL_SRC_ALPHA and
    // GL_DST_ALPHA.
    glBlendFunc(GL_ONE, GL_ZERO);
    gfx().enableBlend(true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_DST_ALPHA);

    gfx().enableBlend(false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // setColorProductBlend also enables blending and sets its own fixed factors, GL_SRC_COLOR and
    // GL_DST_COLOR.
    gfx().setColorProductBlend();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_COLOR);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_DST_COLOR);
}

// Selectors 0 and 6 are outside the equation table. They are ignored, so the reverse-subtract
// equation set before them survives.
TEST_F(SelectorTest, BlendEquationOutsideItsTableLeavesTheEquation) {
    gfx().setBlendEquation(BLEND_EQ_REVERSE_SUBTRACT);
    EXPECT_EQ(integer(GL_BLEND_EQUATION), GL_FUNC_REVERSE_SUBTRACT);
    gfx().setBlendEquation(0);
    gfx().setBlendEquation(6);
    EXPECT_EQ(integer(GL_BLEND_EQUATION), GL_FUNC_REVERSE_SUBTRACT);
    gfx().setBlendEquation(BLEND_EQ_MAX);
    EXPECT_EQ(integer(GL_BLEND_EQUATION), GL_MAX);
    gfx().setBlendEquation(BLEND_EQ_ADD);
    EXPECT_EQ(integer(GL_BLEND_EQUATION), GL_FUNC_ADD);
}

struct CompareCase {
    int func;
    GLenum alpha, stencil;
};

// Alpha and stencil functions read the same table: 0 NEVER, 1 ALWAYS, 3 LEQUAL, 6 GREATER, 7
// NOTEQUAL. The unknown value 9 gives GL_GREATER for the alpha test but GL_EQUAL for the stencil
// test.
TEST_F(SelectorTest, AlphaAndStencilTestsShareTheTableButNotTheFallback) {
    const CompareCase cases[] = {
        {0, GL_NEVER, GL_NEVER},     {1, GL_ALWAYS, GL_ALWAYS},     {3, GL_LEQUAL, GL_LEQUAL},
        {6, GL_GREATER, GL_GREATER}, {7, GL_NOTEQUAL, GL_NOTEQUAL}, {9, GL_GREATER, GL_EQUAL},
    };
    for (const CompareCase& c : cases) {
        // The alpha test is switched off first, so the enabled check shows that setAlphaTest
        // enables it. Each call also sets the reference to 0.25.
        glDisable(GL_ALPHA_TEST);
        gfx().setAlphaTest(0.25f, c.func);
        EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), static_cast<GLint>(c.alpha)) << c.func;
        EXPECT_FLOAT_EQ(real(GL_ALPHA_TEST_REF), 0.25f);

        // The stencil call passes reference 3 and mask 0x0F. OpenGL keeps the mask as given, and
        // the reference is checked after clamping.
        gfx().setStencilFunc(c.func, 3, 0x0Fu);
        EXPECT_EQ(integer(GL_STENCIL_FUNC), static_cast<GLint>(c.stencil)) << c.func;
        // OpenGL reports the reference clamped to the stencil buffer's range.
        EXPECT_EQ(integer(GL_STENCIL_REF), std::min(3, (1 << integer(GL_STENCIL_BITS)) - 1));
        EXPECT_EQ(integer(GL_STENCIL_VALUE_MASK), 0x0F);
    }
}

// The three actions (stencil fail, depth fail, both pass) are each mapped through the action
// table. The unknown value 8 becomes GL_KEEP.
TEST_F(SelectorTest, StencilActionsFallBackToKeep) {
    gfx().setStencilOp(STENCIL_KEEP, 8, STENCIL_INVERT);
    EXPECT_EQ(integer(GL_STENCIL_FAIL), GL_KEEP);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_KEEP);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);

    gfx().setStencilOp(STENCIL_ZERO, STENCIL_INCR_WRAP, STENCIL_DECR_WRAP);
    EXPECT_EQ(integer(GL_STENCIL_FAIL), GL_ZERO);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR_WRAP);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_DECR_WRAP);
}

TEST_F(SelectorTest, FogQualitySixteenIsFastestAndAnUnknownModeKeepsTheMode) {
    // GL_EXP and GL_NICEST are set first, so each field that enableFog leaves alone can be seen
    // unchanged.
    glFogi(GL_FOG_MODE, GL_EXP);
    glHint(GL_FOG_HINT, GL_NICEST);
    // Mode 0 is unknown and keeps GL_EXP. The quality argument still moves the hint to GL_FASTEST,
    // and the switch turns fog on.
    gfx().enableFog(true, 0, FOG_FASTEST);
    EXPECT_EQ(integer(GL_FOG_HINT), GL_FASTEST);
    EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP);
    EXPECT_TRUE(glIsEnabled(GL_FOG));

    gfx().enableFog(true, FOG_EXP2, FOG_NICEST);
    EXPECT_EQ(integer(GL_FOG_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP2);

    // Off touches nothing but the switch.
    gfx().enableFog(false, FOG_LINEAR, FOG_FASTEST);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(integer(GL_FOG_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP2);
}

TEST_F(SelectorTest, PolygonSelectors) {
    // setFillMode sets front and back faces alike. The unknown value 4 is ignored, leaving both
    // faces at GL_LINE.
    gfx().setFillMode(FILL_LINE);
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE);
    EXPECT_EQ(modes[1], GL_LINE);
    gfx().setFillMode(4);
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE);
    gfx().setFillMode(FILL_SOLID);

    gfx().setFrontFace(WINDING_CW);
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
    // Winding 0 is ignored, so the front face stays GL_CW.
    gfx().setFrontFace(0);
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
    gfx().setCullSide(CULL_FRONT);
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);

    // setPolygonOffset enables only the capability for the chosen kind, here lines and not fill.
    // It also sets the factor to 1.5 and the units to 2.
    gfx().setPolygonOffset(OFFSET_LINE, 1.5f, 2.0f);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_LINE));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_FACTOR), 1.5f);
    EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_UNITS), 2.0f);
    gfx().enablePolygonOffset(OFFSET_LINE, false);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_LINE));
}

// setDepthAlways(false) does not bring back an earlier function. It leaves whatever is set,
// GL_LESS here, and only true changes it to GL_ALWAYS.
TEST_F(SelectorTest, DepthAlwaysOnlyEverSwitchesToAlways) {
    glDepthFunc(GL_LESS);
    gfx().setDepthAlways(false);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    gfx().setDepthAlways(true);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_ALWAYS);
}

// The fixture binds a fresh 8×8 texture before each test, so the filter and wrap calls act on a
// known object. parameter reads it back through the GL_TEXTURE_2D binding.
class TextureStateTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        texture = new Texture(8, 8, false, false);
        texture->bind();
    }
    void TearDown() override {
        // The fixture owns the texture and deletes it before the base TearDown runs.
        delete texture;
        GraphicsTest::TearDown();
    }
    static GLint parameter(GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    Texture* texture = nullptr;
};

struct FilterCase {
    int filter;
    GLint min, mag;
};

// These four selectors set both filters. Afterwards TEX_ANISOTROPIC, 0 and 6 leave the min and mag
// filters as TEX_NEAREST set them. At the end of that sequence the texture's maximum anisotropy
// equals the implementation's maximum.
TEST_F(TextureStateTest, FilterTableAndTheFiltersLeftAloneByFiveAndUnknownValues) {
    const FilterCase cases[] = {
        {TEX_NEAREST, GL_NEAREST, GL_NEAREST},
        {TEX_BILINEAR, GL_LINEAR, GL_LINEAR},
        {TEX_BILINEAR_MIPMAP, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {TEX_TRILINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    };
    for (const FilterCase& c : cases) {
        gfx().setTextureFilter(c.filter);
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), c.min) << c.filter;
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), c.mag) << c.filter;
    }

    gfx().setTextureFilter(TEX_NEAREST);
    gfx().setTextureFilter(TEX_ANISOTROPIC);
    gfx().setTextureFilter(0);
    gfx().setTextureFilter(6);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    GLfloat anisotropy = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_FLOAT_EQ(anisotropy, real(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT));
}

// Every selector sets R, S and T to the same mode.
TEST_F(TextureStateTest, WrapSetsRSAndT) {
    const std::pair<int, GLint> cases[] = {
        {WRAP_REPEAT, GL_REPEAT},
        {WRAP_CLAMP, GL_CLAMP},
        {WRAP_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
        {WRAP_CLAMP_TO_BORDER, GL_CLAMP_TO_BORDER},
    };
    for (const auto& [wrap, mode] : cases) {
        gfx().setTextureWrap(wrap);
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_R), mode) << wrap;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), mode) << wrap;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), mode) << wrap;
    }
    // 17 is not a wrap selector. The last mode set, clamp-to-border, stays in place.
    gfx().setTextureWrap(17);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_BORDER);
}

// setSystemCursor returns the kind set before it. The unknown 2 returns CURSOR_BUSY, and the next
// call returns CURSOR_ARROW, so after an unknown kind the arrow is what is recorded.
TEST_F(SelectorTest, SystemCursorReportsTheKindSetBefore) {
    gfx().setSystemCursor(CURSOR_ARROW);
    EXPECT_EQ(gfx().setSystemCursor(CURSOR_WAIT), CURSOR_ARROW);
    EXPECT_EQ(gfx().setSystemCursor(CURSOR_BUSY), CURSOR_WAIT);
    // Unknown kinds show the arrow.
    EXPECT_EQ(gfx().setSystemCursor(2), CURSOR_BUSY);
    EXPECT_EQ(gfx().setSystemCursor(CURSOR_ARROW), CURSOR_ARROW);
}

// Each row holds a pointer to one of Graphics' bool switches, a label for failure messages, and
// the capability that switch must drive.
struct SwitchCase {
    const char* name;
    void (Graphics::*enable)(bool);
    GLenum capability;
};

// Each switch is driven on and then off, checking glIsEnabled after each step.
TEST_F(SelectorTest, EachSwitchDrivesItsOwnCapability) {
    const SwitchCase cases[] = {
        {"lighting", &Graphics::enableLighting, GL_LIGHTING},
        {"normalize", &Graphics::enableNormalize, GL_NORMALIZE},
        {"dither", &Graphics::enableDither, GL_DITHER},
        {"multisample", &Graphics::enableMultisample, GL_MULTISAMPLE_ARB},
        {"point smooth", &Graphics::enablePointSmooth, GL_POINT_SMOOTH},
        {"depth test", &Graphics::enableDepthTest, GL_DEPTH_TEST},
        {"culling", &Graphics::enableCulling, GL_CULL_FACE},
        {"alpha test", &Graphics::enableAlphaTest, GL_ALPHA_TEST},
        {"stencil test", &Graphics::enableStencilTest, GL_STENCIL_TEST},
        {"texturing", &Graphics::enableTexturing, GL_TEXTURE_2D},
        {"point sprites", &Graphics::enablePointSprites, GL_POINT_SPRITE_ARB},
        {"colour material", &Graphics::enableColorMaterial, GL_COLOR_MATERIAL},
    };
    for (const SwitchCase& c : cases) {
        (gfx().*c.enable)(true);
        EXPECT_TRUE(glIsEnabled(c.capability)) << c.name;
        (gfx().*c.enable)(false);
        EXPECT_FALSE(glIsEnabled(c.capability)) << c.name;
    }
}

TEST_F(SelectorTest, LightModelAndColourMaterial) {
    // BACK and EMISSION are set first, so the check shows that enabling colour material also
    // resets the tracking to FRONT and AMBIENT_AND_DIFFUSE.
    glColorMaterial(GL_BACK, GL_EMISSION);
    gfx().enableColorMaterial(true);
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_FACE), GL_FRONT);
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE);

    // setAmbient writes all four components of the light-model ambient colour. Blue and alpha are
    // checked to catch a dropped or shifted component.
    gfx().setAmbient(0.1f, 0.2f, 0.3f, 0.4f);
    GLfloat ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[2], 0.3f);
    EXPECT_FLOAT_EQ(ambient[3], 0.4f);

    gfx().setSeparateSpecular(true);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SEPARATE_SPECULAR_COLOR);
    gfx().setSeparateSpecular(false);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SINGLE_COLOR);
    gfx().setLocalViewer(true);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_LOCAL_VIEWER), GL_TRUE);
    gfx().setSmoothShading(false);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_FLAT);
    gfx().setSmoothShading(true);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
}

}  // namespace
