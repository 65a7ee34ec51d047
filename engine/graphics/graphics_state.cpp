// Fixed-function state: clearing, colour and the lighting model, depth and
// culling, blending and the per-fragment tests, fog. Each selector table lives
// in one function below.
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/graphics.h"
#include "graphics/graphics_capability.h"
#include "graphics/graphics_internal.h"
#include "graphics/render_types.h"
#include "math/color.h"

namespace {

using graphics_detail::setCapability;

// Maps a BlendFactor to a source factor. BLEND_SRC_ALPHA has no case of its own, and like every
// unlisted value, including the destination-only colour factors, it lands on the default
// GL_SRC_ALPHA.
GLenum blendSourceOf(int factor) {
    switch (factor) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_DST_ALPHA: return GL_DST_ALPHA;
    case BLEND_OWN_COLOR: return GL_SRC_COLOR;
    case BLEND_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_ONE_MINUS_DST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_SRC_ALPHA;
    }
}

// In this destination table BLEND_DST_ALPHA has no case and reaches the default GL_DST_ALPHA along
// with the other unlisted values. BLEND_OWN_COLOR gives GL_DST_COLOR here but GL_SRC_COLOR as a
// source.
GLenum blendDestinationOf(int factor) {
    switch (factor) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case BLEND_OWN_COLOR: return GL_DST_COLOR;
    case BLEND_ONE_MINUS_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_ONE_MINUS_DST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_ONE_MINUS_DST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_DST_ALPHA;
    }
}

// GL_NONE marks an unknown equation, so setBlendEquation can skip the call instead of handing
// OpenGL that value.
GLenum blendEquationOf(int equation) {
    switch (equation) {
    case BLEND_EQ_ADD: return GL_FUNC_ADD;
    case BLEND_EQ_SUBTRACT: return GL_FUNC_SUBTRACT;
    case BLEND_EQ_REVERSE_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case BLEND_EQ_MIN: return GL_MIN;
    case BLEND_EQ_MAX: return GL_MAX;
    default: return GL_NONE;
    }
}

// The two tests share the table and differ only in the fallback.
GLenum compareFuncOf(int func, GLenum fallback) {
    switch (func) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_ALWAYS: return GL_ALWAYS;
    case CMP_LESS: return GL_LESS;
    case CMP_LEQUAL: return GL_LEQUAL;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_GEQUAL: return GL_GEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    default: return fallback;
    }
}

// STENCIL_KEEP has no case, so it and any value outside 0-7 reach the GL_KEEP default.
GLenum stencilActionOf(int action) {
    switch (action) {
    case STENCIL_ZERO: return GL_ZERO;
    case STENCIL_REPLACE: return GL_REPLACE;
    case STENCIL_INCR: return GL_INCR;
    case STENCIL_INCR_WRAP: return GL_INCR_WRAP;
    case STENCIL_DECR: return GL_DECR;
    case STENCIL_DECR_WRAP: return GL_DECR_WRAP;
    case STENCIL_INVERT: return GL_INVERT;
    default: return GL_KEEP;
    }
}

// Returns GL_NONE for an unknown kind, and both polygon-offset setters test for it before touching
// any capability.
GLenum offsetCapabilityOf(int kind) {
    switch (kind) {
    case OFFSET_POINT: return GL_POLYGON_OFFSET_POINT;
    case OFFSET_LINE: return GL_POLYGON_OFFSET_LINE;
    case OFFSET_FILL: return GL_POLYGON_OFFSET_FILL;
    default: return GL_NONE;
    }
}

GLenum fillModeOf(int mode) {
    switch (mode) {
    case FILL_POINT: return GL_POINT;
    case FILL_LINE: return GL_LINE;
    case FILL_SOLID: return GL_FILL;
    default: return GL_NONE;
    }
}

// GL_NONE here makes enableFog leave the current fog mode unchanged; it does not switch fog off.
GLenum fogModeOf(int mode) {
    switch (mode) {
    case FOG_LINEAR: return GL_LINEAR;
    case FOG_EXP: return GL_EXP;
    case FOG_EXP2: return GL_EXP2;
    default: return GL_NONE;
    }
}

}  // namespace

// ---- clearing and finishing ----

void Graphics::clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

// The clear colour set here stays in OpenGL, so a later clear() with no arguments clears to it
// too. Neither overload clears the stencil buffer.
void Graphics::clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Graphics::clear(const Color& color) { clear(color.r, color.g, color.b, color.a); }

void Graphics::setClearColor(const Color& color) { glClearColor(color.r, color.g, color.b, color.a); }

void Graphics::clearColor() { glClear(GL_COLOR_BUFFER_BIT); }

void Graphics::clearDepth() { glClear(GL_DEPTH_BUFFER_BIT); }

void Graphics::clearStencil() { glClear(GL_STENCIL_BUFFER_BIT); }

void Graphics::clearAccum() { glClear(GL_ACCUM_BUFFER_BIT); }

void Graphics::setClearDepth(float depth) { glClearDepth(depth); }

void Graphics::setClearStencil(int value) { glClearStencil(value); }

void Graphics::setColorMask(bool r, bool g, bool b, bool a) { glColorMask(r, g, b, a); }

void Graphics::flush() { glFlush(); }

void Graphics::finish() { glFinish(); }

// ---- colour, lighting model and shading ----

void Graphics::setColor(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void Graphics::setColor(const Color& color) { glColor4f(color.r, color.g, color.b, color.a); }

void Graphics::setAmbient(float r, float g, float b, float a) {
    const GLfloat ambient[4] = {r, g, b, a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void Graphics::setAmbient(const Color& color) { setAmbient(color.r, color.g, color.b, color.a); }

// The choice of which material properties follow the current colour is made before the capability
// is switched on. Switching off keeps the front-face ambient-and-diffuse mapping for the next
// enable.
void Graphics::enableColorMaterial(bool on) {
    if (on) {
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    }
    setCapability(GL_COLOR_MATERIAL, on);
}

void Graphics::setLocalViewer(bool on) { glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, on); }

void Graphics::setSeparateSpecular(bool on) {
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, on ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
}

void Graphics::enableLighting(bool on) { setCapability(GL_LIGHTING, on); }

void Graphics::enableNormalize(bool on) { setCapability(GL_NORMALIZE, on); }

// Only switches automatic normals on; no call in this file switches them off.
void Graphics::enableAutoNormal() { glEnable(GL_AUTO_NORMAL); }

void Graphics::setSmoothShading(bool on) { glShadeModel(on ? GL_SMOOTH : GL_FLAT); }

void Graphics::enableDither(bool on) { setCapability(GL_DITHER, on); }

void Graphics::enableMultisample(bool on) { setCapability(GL_MULTISAMPLE_ARB, on); }

void Graphics::enablePointSmooth(bool on) { setCapability(GL_POINT_SMOOTH, on); }

void Graphics::setQualityHint(bool nicest) { glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST); }

// ---- depth, culling and polygons ----

void Graphics::enableDepthTest(bool on) { setCapability(GL_DEPTH_TEST, on); }

void Graphics::setDepthMask(bool on) { glDepthMask(on); }

void Graphics::setDepthRange(float zNear, float zFar) { glDepthRange(zNear, zFar); }

// Only true changes the depth function, to GL_ALWAYS. False leaves the current comparison in place
// and does not restore an earlier one.
void Graphics::setDepthAlways(bool on) {
    if (on) {
        glDepthFunc(GL_ALWAYS);
    }
}

void Graphics::enableCulling(bool on) { setCapability(GL_CULL_FACE, on); }

// Values other than WINDING_CCW and WINDING_CW leave the front-face winding unchanged, and
// setCullSide treats unknown sides the same way.
void Graphics::setFrontFace(int winding) {
    if (winding == WINDING_CCW) {
        glFrontFace(GL_CCW);
    } else if (winding == WINDING_CW) {
        glFrontFace(GL_CW);
    }
}

void Graphics::setCullSide(int side) {
    if (side == CULL_FRONT) {
        glCullFace(GL_FRONT);
    } else if (side == CULL_BACK) {
        glCullFace(GL_BACK);
    }
}

void Graphics::setFillMode(int mode) {
    const GLenum fill = fillModeOf(mode);
    if (fill != GL_NONE) {
        glPolygonMode(GL_FRONT_AND_BACK, fill);
    }
}

// An unknown kind enables nothing, but the factor and units are still stored. OpenGL shares them
// across the point, line and fill offsets, so they apply to whichever kinds are enabled.
void Graphics::setPolygonOffset(int kind, float factor, float units) {
    const GLenum capability = offsetCapabilityOf(kind);
    if (capability != GL_NONE) {
        glEnable(capability);
    }
    glPolygonOffset(factor, units);
}

void Graphics::enablePolygonOffset(int kind, bool on) {
    const GLenum capability = offsetCapabilityOf(kind);
    if (capability != GL_NONE) {
        setCapability(capability, on);
    }
}

// ---- blending and per-fragment tests ----

void Graphics::enableBlend(bool on) {
    // Switching on also resets the factors to source alpha and destination alpha, replacing any
    // set by setBlend. Switching off leaves the factors as they were.
    if (on) {
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    }
    setCapability(GL_BLEND, on);
}

// Enables blending as well, so no enableBlend call is needed. For example,
// setBlend(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA) gives GL_SRC_ALPHA and
// GL_ONE_MINUS_SRC_ALPHA.
void Graphics::setBlend(int source, int destination) {
    glEnable(GL_BLEND);
    glBlendFunc(blendSourceOf(source), blendDestinationOf(destination));
}

void Graphics::setBlendEquation(int equation) {
    const GLenum mode = blendEquationOf(equation);
    // glBlendEquationFn may be null. Then, as with an unknown equation, nothing is called and the
    // current equation stays.
    if (mode != GL_NONE && graphics_detail::glBlendEquationFn != nullptr) {
        graphics_detail::glBlendEquationFn(mode);
    }
}

// Each channel becomes source times source plus destination times destination. For example, a
// source of 0.5 over a destination of 0.4 gives 0.25 + 0.16 = 0.41.
void Graphics::setColorProductBlend() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
}

void Graphics::enableAlphaTest(bool on) { setCapability(GL_ALPHA_TEST, on); }

// Enables the test as well. An unknown func falls back to GL_GREATER, so a fragment then passes
// only when its alpha exceeds reference.
void Graphics::setAlphaTest(float reference, int func) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(compareFuncOf(func, GL_GREATER), reference);
}

void Graphics::enableStencilTest(bool on) { setCapability(GL_STENCIL_TEST, on); }

// An unknown func falls back to GL_EQUAL, and reference and mask pass straight through. The test
// itself is switched separately by enableStencilTest.
void Graphics::setStencilFunc(int func, int reference, unsigned mask) {
    glStencilFunc(compareFuncOf(func, GL_EQUAL), reference, mask);
}

void Graphics::setStencilOp(int fail, int depthFail, int pass) {
    glStencilOp(stencilActionOf(fail), stencilActionOf(depthFail), stencilActionOf(pass));
}

// Folds the colour buffer into the accumulation buffer as a running average and writes the result
// back. With keep 0.75 the buffer becomes 0.75 times old plus 0.25 times the current colour, and
// the colour buffer receives that times scale.
void Graphics::accumulate(float keep, float scale) {
    glAccum(GL_MULT, keep);
    glAccum(GL_ACCUM, 1.0f - keep);
    glAccum(GL_RETURN, scale);
}

// ---- fog ----

void Graphics::setFogRange(float start, float end) {
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
}

void Graphics::setFogColor(float r, float g, float b, float a) {
    const GLfloat color[4] = {r, g, b, a};
    glFogfv(GL_FOG_COLOR, color);
}

void Graphics::setFogColor(const Color& color) { setFogColor(color.r, color.g, color.b, color.a); }

void Graphics::enableFog(bool on, int mode, int quality) {
    // Disabling returns before the hint and mode are set, so both keep their last values.
    if (!on) {
        glDisable(GL_FOG);
        return;
    }
    glHint(GL_FOG_HINT, quality == FOG_FASTEST ? GL_FASTEST : GL_NICEST);
    // An unknown mode still enables fog, using whatever mode OpenGL last had.
    const GLenum fogMode = fogModeOf(mode);
    if (fogMode != GL_NONE) {
        glFogi(GL_FOG_MODE, fogMode);
    }
    glEnable(GL_FOG);
}
