// Immediate-mode primitives: begin/end, vertex emitters, 2D rectangles and
// display lists.
#include <GL/gl.h>

#include "graphics/graphics.h"
#include "math/color.h"

namespace {

void emitColor(const Color& color) { glColor4f(color.r, color.g, color.b, color.a); }

}  // namespace

void Graphics::beginPoints() { glBegin(GL_POINTS); }

void Graphics::beginLines() { glBegin(GL_LINES); }

void Graphics::beginTriangles() { glBegin(GL_TRIANGLES); }

void Graphics::beginQuads() { glBegin(GL_QUADS); }

void Graphics::end() { glEnd(); }

void Graphics::setPixelZoom(float x, float y) { glPixelZoom(x, y); }

void Graphics::setLineWidth(float width) { glLineWidth(width); }

// ---- emitters ----

void Graphics::vertex(float x, float y, float z) { glVertex3f(x, y, z); }

void Graphics::colorVertex(float x, float y, float z, const Color& color) {
    emitColor(color);
    glVertex3f(x, y, z);
}

void Graphics::line2D(int x1, int y1, int x2, int y2) {
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
}

void Graphics::gradientLine2D(int x1, int y1, int x2, int y2, const Color& c1, const Color& c2) {
    emitColor(c1);
    glVertex2i(x1, y1);
    emitColor(c2);
    glVertex2i(x2, y2);
}

void Graphics::segment3D(float x1, float y1, float z1, float x2, float y2, float z2) {
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
}

void Graphics::colorSegment3D(float x1, float y1, float z1, float x2, float y2, float z2, const Color& c1,
                              const Color& c2) {
    emitColor(c1);
    glVertex3f(x1, y1, z1);
    emitColor(c2);
    glVertex3f(x2, y2, z2);
}

void Graphics::quadVertices(float x, float y, float z, float w, float h) {
    glVertex3f(x, y - h, z);
    glVertex3f(x + w, y - h, z);
    glVertex3f(x + w, y, z);
    glVertex3f(x, y, z);
}

void Graphics::colorQuadVertices(float x, float y, float z, float w, float h, const Color& color) {
    emitColor(color);
    glVertex3f(x, y, z);
    glVertex3f(x + w, y, z);
    glVertex3f(x + w, y - h, z);
    glVertex3f(x, y - h, z);
}

// ---- self-contained 2D shapes ----

// One pixel wide, filled rather than traced: lines run along pixel edges or
// stop short at their ends depending on the rasteriser, so four strips are the
// only way to light exactly the pixels of the rectangle's four edges, each
// once (blending adds nothing twice). Wound like fillRect, so that they face
// the viewer through the top-left projection.
void Graphics::rectOutline(int x1, int y1, int x2, int y2) {
    const auto strip = [](int left, int top, int right, int bottom) {
        glVertex2i(left, bottom);
        glVertex2i(right, bottom);
        glVertex2i(right, top);
        glVertex2i(left, top);
    };
    glBegin(GL_QUADS);
    strip(x1, y1, x2 + 1, y1 + 1);
    strip(x1, y2, x2 + 1, y2 + 1);
    strip(x1, y1 + 1, x1 + 1, y2);
    strip(x2, y1 + 1, x2 + 1, y2);
    glEnd();
}

void Graphics::rectOutline(int x1, int y1, int x2, int y2, const Color& color) {
    emitColor(color);
    rectOutline(x1, y1, x2, y2);
}

void Graphics::fillRect(int x1, int y1, int x2, int y2) { glRecti(x1, y2, x2, y1); }

void Graphics::fillRect(int x1, int y1, int x2, int y2, const Color& color) {
    emitColor(color);
    glRecti(x1, y2, x2, y1);
}

// ---- display lists ----

unsigned Graphics::beginList() {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    return list;
}

void Graphics::endList() { glEndList(); }

void Graphics::callList(unsigned list) { glCallList(list); }

void Graphics::deleteList(unsigned list) { glDeleteLists(list, 1); }
