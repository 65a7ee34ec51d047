// Matrix stacks, projections, the viewport and clip planes.
#include <GL/gl.h>
#include <GL/glu.h>

#include "graphics/graphics.h"
#include "graphics/render_types.h"

namespace {

// GL_NONE for a kind without a stack of its own.
GLenum matrixModeOf(int kind) {
    // Maps the module's matrix kinds onto GL matrix modes. MATRIX_MODELVIEW_PROJECTION and any
    // unknown value give GL_NONE, which setMatrixMode treats as "leave the current mode alone".
    switch (kind) {
    case MATRIX_PROJECTION: return GL_PROJECTION;
    case MATRIX_MODELVIEW: return GL_MODELVIEW;
    case MATRIX_TEXTURE: return GL_TEXTURE;
    default: return GL_NONE;
    }
}

// Same mapping as matrixModeOf, but onto the glGet queries that read the top of each stack;
// GL_NONE makes readMatrix leave the output untouched.
GLenum matrixQueryOf(int kind) {
    switch (kind) {
    case MATRIX_PROJECTION: return GL_PROJECTION_MATRIX;
    case MATRIX_MODELVIEW: return GL_MODELVIEW_MATRIX;
    case MATRIX_TEXTURE: return GL_TEXTURE_MATRIX;
    default: return GL_NONE;
    }
}

// Mesa has no combined modelview-projection query, so the product is formed
// here; every driver would return the same matrix.
template <typename T, typename Get>
void readMatrix(int kind, T out[16], Get get) {
    // Forms projection times modelview, the order GL applies them to a vertex. Each out[4c + r]
    // sums projection row r times modelview column c, so with an identity modelview the result
    // equals the projection.
    if (kind == MATRIX_MODELVIEW_PROJECTION) {
        T projection[16];
        T modelview[16];
        get(GL_PROJECTION_MATRIX, projection);
        get(GL_MODELVIEW_MATRIX, modelview);
        // Column-major: element (row r, column c) is at 4c + r.
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                T sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += projection[4 * k + r] * modelview[4 * c + k];
                }
                out[4 * c + r] = sum;
            }
        }
        return;
    }
    // For an unknown kind nothing is written, and the caller's array keeps whatever it held.
    const GLenum query = matrixQueryOf(kind);
    if (query != GL_NONE) {
        get(query, out);
    }
}

// Pushes before loading identity so that popBoth can give back the caller's projection; every
// start must be matched by an end call.
void startProjection() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
}

void startModelview() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Pops the projection stack first and the modelview second, so the matrix mode is left at
// modelview.
void popBoth(bool flush) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (flush) {
        glFlush();
    }
}

constexpr int CLIP_BOX_PLANES = 6;

}  // namespace

void Graphics::loadIdentity() { glLoadIdentity(); }

void Graphics::pushMatrix() { glPushMatrix(); }

void Graphics::popMatrix() { glPopMatrix(); }

// For an unknown kind the mode stays as it was, so pushMatrixOf and popMatrixOf then work on
// whichever stack is current.
void Graphics::setMatrixMode(int kind) {
    const GLenum mode = matrixModeOf(kind);
    if (mode != GL_NONE) {
        glMatrixMode(mode);
    }
}

void Graphics::pushMatrixOf(int kind) {
    setMatrixMode(kind);
    glPushMatrix();
}

void Graphics::popMatrixOf(int kind) {
    setMatrixMode(kind);
    glPopMatrix();
}

void Graphics::getMatrix(int kind, float out[16]) const {
    readMatrix(kind, out, [](GLenum query, float* m) { glGetFloatv(query, m); });
}

void Graphics::getMatrixDouble(int kind, double out[16]) const {
    readMatrix(kind, out, [](GLenum query, double* m) { glGetDoublev(query, m); });
}

void Graphics::multMatrix(const float m[16]) { glMultMatrixf(m); }

void Graphics::multMatrix(const Matrix4& m) { glMultMatrixf(&m.m[0][0]); }

void Graphics::loadMatrix(const float m[16]) { glLoadMatrixf(m); }

void Graphics::loadMatrix(const Matrix4& m) { glLoadMatrixf(&m.m[0][0]); }

void Graphics::translate(float x, float y, float z) { glTranslatef(x, y, z); }

void Graphics::translate(const Vector3& offset) { glTranslatef(offset.x, offset.y, offset.z); }

// Each call multiplies onto the current matrix, so a vertex is turned about Z first, then Y, then
// X.
void Graphics::rotate(float x, float y, float z) {
    glRotatef(x, 1.0f, 0.0f, 0.0f);
    glRotatef(y, 0.0f, 1.0f, 0.0f);
    glRotatef(z, 0.0f, 0.0f, 1.0f);
}

void Graphics::rotate(const Vector3& degrees) { rotate(degrees.x, degrees.y, degrees.z); }

void Graphics::scale(float x, float y, float z) { glScalef(x, y, z); }

void Graphics::scale(const Vector3& factors) { glScalef(factors.x, factors.y, factors.z); }

void Graphics::perspective(float fovy, float aspect, float zNear, float zFar) {
    gluPerspective(fovy, aspect, zNear, zFar);
}

void Graphics::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                      float upY, float upZ) {
    gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void Graphics::pushAttributes() { glPushAttrib(GL_ALL_ATTRIB_BITS); }

void Graphics::popAttributes() { glPopAttrib(); }

// Zero or negative sizes leave the viewport unchanged and return false.
bool Graphics::setViewport(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

// Bottom = height and top = 0 put the origin at the top-left with y growing downward, so y = 0 is
// the top row of the window.
void Graphics::begin2D(unsigned width, unsigned height) {
    startProjection();
    gluOrtho2D(0.0, width, height, 0.0);
    startModelview();
}

void Graphics::end2D(bool flush) { popBoth(flush); }

// The viewport is widened to 2 * bandHeight * width; for example width 4 and bandHeight 8 give 64.
// The viewport bit is pushed here and popped only by endBands2D.
void Graphics::beginBands2D(unsigned width, unsigned height, unsigned bandHeight) {
    const unsigned reach = 2 * bandHeight * width;
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, static_cast<GLsizei>(reach), static_cast<GLsizei>(height));
    begin2D(reach, height);
}

// Matrices are restored before the viewport attribute, the reverse of the order beginBands2D set
// them up.
void Graphics::endBands2D(bool flush) {
    end2D(flush);
    glPopAttrib();
}

void Graphics::begin3D(float zNear, float zFar, float fovy) {
    startProjection();
    // A Graphics that never opened a window has no size; a square view beats
    // a projection full of NaNs.
    const double aspect = height != 0 ? static_cast<double>(width) / height : 1.0;
    gluPerspective(fovy, aspect, zNear, zFar);
    startModelview();
}

void Graphics::end3D(bool flush) { popBoth(flush); }

// Arguments arrive as top, bottom, left, right and are reordered into glFrustum's left, right,
// bottom, top.
void Graphics::frustum(float top, float bottom, float left, float right, float zNear, float zFar) {
    glFrustum(left, right, bottom, top, zNear, zFar);
}

void Graphics::scissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }

// Only plane 0 is handled; any other index is ignored.
void Graphics::enableClipPlane(int index, bool on) {
    if (index != 0) {
        return;
    }
    if (on) {
        glEnable(GL_CLIP_PLANE0);
    } else {
        glDisable(GL_CLIP_PLANE0);
    }
}

void Graphics::setClipPlane(int index, const double equation[4]) {
    if (index == 0) {
        glClipPlane(GL_CLIP_PLANE0, equation);
    }
}

// Each row (a, b, c, d) keeps points with ax + by + cz + d >= 0, taken in the modelview current at
// this call. For example left = 5 keeps x >= -5, and right = 5 keeps x <= 5.
void Graphics::setClipBox(float top, float bottom, float left, float right, float zFar, float zNear) {
    const double planes[CLIP_BOX_PLANES][4] = {
        {0, 0, 1, zNear}, {0, 0, -1, zFar}, {1, 0, 0, left}, {-1, 0, 0, right}, {0, -1, 0, top}, {0, 1, 0, bottom},
    };
    for (int i = 0; i < CLIP_BOX_PLANES; ++i) {
        glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
    }
}

// The box uses planes 0 to 5, so turning it off also turns off the plane 0 that enableClipPlane
// controls.
void Graphics::enableClipBox(bool on) {
    if (on) {
        for (int i = 0; i < CLIP_BOX_PLANES; ++i) {
            glEnable(GL_CLIP_PLANE0 + i);
        }
    } else {
        for (int i = CLIP_BOX_PLANES - 1; i >= 0; --i) {
            glDisable(GL_CLIP_PLANE0 + i);
        }
    }
}
