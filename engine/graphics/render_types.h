// The small selector numbers of Graphics' render-state operations and the
// record of a textured box. Scenes pass these numbers, so the operations take
// plain ints: a value outside a table is defined (it falls back, or the
// operation does nothing), never undefined.
#pragma once

class Texture;

enum MatrixKind : int {
    MATRIX_PROJECTION = 1,
    MATRIX_MODELVIEW = 2,
    MATRIX_TEXTURE = 3,
    // Queries only: the product projection x modelview.
    MATRIX_MODELVIEW_PROJECTION = 4,
};

// Alpha and stencil tests. Above 7 the alpha test falls back to GL_GREATER and
// the stencil test to GL_EQUAL.
enum CompareFunc : int {
    CMP_NEVER = 0,
    CMP_ALWAYS = 1,
    CMP_LESS = 2,
    CMP_LEQUAL = 3,
    CMP_EQUAL = 4,
    CMP_GEQUAL = 5,
    CMP_GREATER = 6,
    CMP_NOTEQUAL = 7,
};

// Above 7: GL_KEEP.
enum StencilAction : int {
    STENCIL_ZERO = 0,
    STENCIL_KEEP = 1,
    STENCIL_REPLACE = 2,
    STENCIL_INCR = 3,
    STENCIL_INCR_WRAP = 4,
    STENCIL_DECR = 5,
    STENCIL_DECR_WRAP = 6,
    STENCIL_INVERT = 7,
};

// Source and destination factors map through two tables; the names follow the
// destination meaning. As a source, 5 and 6 give GL_SRC_ALPHA; 4 is the
// fragment's own colour on either side (GL_SRC_COLOR / GL_DST_COLOR). Other
// values give GL_SRC_ALPHA as source and GL_DST_ALPHA as destination.
enum BlendFactor : int {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_ALPHA = 2,
    BLEND_DST_ALPHA = 3,
    BLEND_OWN_COLOR = 4,
    BLEND_ONE_MINUS_SRC_COLOR = 5,
    BLEND_ONE_MINUS_DST_COLOR = 6,
    BLEND_ONE_MINUS_SRC_ALPHA = 7,
    BLEND_ONE_MINUS_DST_ALPHA = 8,
};

enum BlendEquation : int {
    BLEND_EQ_ADD = 1,
    BLEND_EQ_SUBTRACT = 2,
    BLEND_EQ_REVERSE_SUBTRACT = 3,
    BLEND_EQ_MIN = 4,
    BLEND_EQ_MAX = 5,
};

// TextureFilter (texture/texture.h) is the filter selector.

enum TextureWrap : int {
    WRAP_REPEAT = 16,
    WRAP_CLAMP = 32,
    WRAP_CLAMP_TO_EDGE = 48,
    WRAP_CLAMP_TO_BORDER = 64,
};

enum FogMode : int {
    FOG_LINEAR = 1,
    FOG_EXP = 2,
    FOG_EXP2 = 3,
};

// The quality argument of enableFog: exactly 16 asks for the fastest fog,
// anything else for the nicest.
enum FogQuality : int {
    FOG_FASTEST = 16,
    FOG_NICEST = 32,
};

enum OffsetKind : int {
    OFFSET_POINT = 0,
    OFFSET_LINE = 1,
    OFFSET_FILL = 2,
};

// Always for both faces.
enum FillMode : int {
    FILL_POINT = 1,
    FILL_LINE = 2,
    FILL_SOLID = 3,
};

enum Winding : int {
    WINDING_CCW = 1,
    WINDING_CW = 2,
};

enum CullSide : int {
    CULL_FRONT = 1,
    CULL_BACK = 2,
};

// setSystemCursor: any other kind is the arrow.
enum SystemCursor : int {
    CURSOR_ARROW = 0,
    CURSOR_WAIT = 1,
    CURSOR_BUSY = 3,
};

// Per-face textures of Graphics::box, in face order. A null entry leaves that
// face with whatever texture is bound when it is drawn.
struct BoxTextures {
    Texture* back = nullptr;    // z minimum
    Texture* front = nullptr;   // z maximum
    Texture* top = nullptr;     // y maximum
    Texture* bottom = nullptr;  // y minimum
    Texture* right = nullptr;   // x maximum
    Texture* left = nullptr;    // x minimum
};
