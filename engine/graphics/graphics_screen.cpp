// Work on the finished image: copies of screen rectangles, the blur trail, the
// shifted frustum for depth of field, and moving between window and world
// coordinates.
#include "graphics/graphics.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "graphics/render_types.h"
#include "texture/texture.h"

namespace {

// Only the size and the texture are checked; x and y may lie anywhere.
bool validRect(int w, int h, const Texture* texture) { return texture && w > 0 && h > 0; }

// OpenGL counts rows from the bottom; the rectangle's y from the top.
int bottomRow(unsigned drawableHeight, int y, int h) { return static_cast<int>(drawableHeight) - y - h; }

}  // namespace

bool Graphics::copyScreenToTexture(int x, int y, int w, int h, const Texture* texture) {
    if (!validRect(w, h, texture)) {
        return false;
    }
    texture->bind();
    // Replaces level 0 of the bound texture with a w by h RGBA copy. For example drawable height
    // 600, y 100 and h 50 read from row 450.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, bottomRow(height, y, h), w, h, 0);
    return true;
}

bool Graphics::copyDepthRect(int x, int y, int w, int h, const Texture* texture) {
    if (!validRect(w, h, texture)) {
        return false;
    }
    texture->bind();
    // glCopyPixels copies the depth values inside the framebuffer, writing them at the current
    // raster position.
    glCopyPixels(x, bottomRow(height, y, h), w, h, GL_DEPTH);
    return true;
}

bool Graphics::copyStencilRect(int x, int y, int w, int h, const Texture* texture) {
    if (!validRect(w, h, texture)) {
        return false;
    }
    texture->bind();
    glCopyPixels(x, bottomRow(height, y, h), w, h, GL_STENCIL);
    return true;
}

// Draws the texture once at full alpha, then count - 1 fainter copies stepped along the direction,
// each showing a narrower, centred part of the picture.
void Graphics::drawBlurTrail(const Texture* texture, int count, float zoom, float alpha, float step, float scaleX,
                             float scaleY, float dirX, float dirY, int x, int y, int viewWidth, int viewHeight) {
    if (!texture) {
        return;
    }
    // A private top-left orthographic view of viewWidth by viewHeight. Both stacks are pushed so
    // the caller's matrices come back at the end, with the mode left at modelview.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewWidth, viewHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    texture->bind();
    // Sizes are truncated to whole pixels; for example 256 * 0.75 gives 192.
    const float w = std::trunc(static_cast<float>(texture->getWidth()) * scaleX);
    const float h = std::trunc(static_cast<float>(texture->getHeight()) * scaleY);
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);

    // Texture rows start at the bottom, so v = 1 goes to the top edge to show
    // the picture upright.
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, top + h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(left + w, top + h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(left + w, top);

    float ox = 0.0f;
    float oy = 0.0f;
    // A zero direction would divide by a zero length, so the copies all stay on the first quad's
    // position instead.
    if (dirX != 0.0f || dirY != 0.0f) {
        const float length = std::sqrt(dirX * dirX + dirY * dirY);
        ox = dirX / length * step;
        oy = dirY / length * step;
    }
    float u = 0.0f;
    for (int i = 1; i < count; ++i) {
        // For example, alpha 0.8 gives copies of 0.4, then about 0.27, then 0.2.
        glColor4f(1.0f, 1.0f, 1.0f, alpha / static_cast<float>(i + 1));
        const float qx = left + ox * static_cast<float>(i);
        const float qy = top + oy * static_cast<float>(i);
        // u only decreases, so the range lo..hi narrows by 2 * zoom / count per copy. For example
        // zoom 0.5 and count 5 give 0..1, then 0.1..0.9, then 0.2..0.8, magnifying the centre.
        const float lo = -u;
        const float hi = u + 1.0f;
        glTexCoord2f(lo, hi);
        glVertex2f(qx, qy);
        glTexCoord2f(lo, lo);
        glVertex2f(qx, qy + h);
        glTexCoord2f(hi, lo);
        glVertex2f(qx + w, qy + h);
        glTexCoord2f(hi, hi);
        glVertex2f(qx + w, qy);
        u -= zoom / static_cast<float>(count);
    }
    // Every quad, the first and all copies, is emitted inside this one glBegin.
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void Graphics::setFocusFrustum(float left, float right, float top, float bottom, float nearPlane, float farPlane,
                               float eyeX, float eyeY, float focus) {
    // Shifts the frustum window against the eye offset, scaled down to the near plane, so points
    // at distance focus stay still on screen. For example eyeX 0.1, near 1 and focus 10 give cx
    // 0.01. glFrustum multiplies onto the current projection.
    const float cx = eyeX * nearPlane / focus;
    const float cy = eyeY * nearPlane / focus;
    glMatrixMode(GL_PROJECTION);
    glFrustum(left - cx, right - cx, bottom - cy, top - cy, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-eyeX, -eyeY, 0.0f);
}

// True only when the point's window depth lies behind the stored depth. A failed projection or a
// point off the viewport counts as not hidden.
bool Graphics::isPointOccluded(float x, float y, float z) {
    GLint viewport[4];
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    getMatrixDouble(MATRIX_MODELVIEW, modelview);
    getMatrixDouble(MATRIX_PROJECTION, projection);
    GLdouble wx = 0.0;
    GLdouble wy = 0.0;
    GLdouble wz = 0.0;
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) {
        return false;
    }
    // Outside the viewport there is no depth of ours to compare with.
    if (wx < viewport[0] || wy < viewport[1] || wx >= viewport[0] + viewport[2] || wy >= viewport[1] + viewport[3]) {
        return false;
    }
    GLfloat depth = 0.0f;
    // Window coordinates are truncated to a pixel; both depths are in the window depth range, so
    // they compare directly.
    glReadPixels(static_cast<GLint>(wx), static_cast<GLint>(wy), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return wz > depth;
}

// Null outputs give GL_FALSE; otherwise gluUnProject's result is returned. winY counts from the
// bottom, as in GL.
int Graphics::unProject(double winX, double winY, double winZ, double* objX, double* objY, double* objZ) {
    if (!objX || !objY || !objZ) {
        return GL_FALSE;
    }
    GLint viewport[4];
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    getMatrixDouble(MATRIX_MODELVIEW, modelview);
    getMatrixDouble(MATRIX_PROJECTION, projection);
    return gluUnProject(winX, winY, winZ, modelview, projection, viewport, objX, objY, objZ);
}
