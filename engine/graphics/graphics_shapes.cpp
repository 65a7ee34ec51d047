// Fixed shapes: the textured cube with normals, the sphere on the module's
// quadric, and the box with optional per-face textures (sky boxes).
#include <GL/gl.h>
#include <GL/glu.h>

#include "graphics/graphics.h"
#include "graphics/graphics_internal.h"
#include "graphics/render_types.h"
#include "texture/texture.h"

namespace {

// One cube side: its outward normal and four corners given as signs that cubeAt scales by half the
// edge.
struct CubeFace {
    GLfloat normal[3];
    GLfloat corners[4][3];  // signs of the half edge on x, y, z
};

// Each face is counter-clockwise seen from outside; its vertices take the
// texture coordinates (0, 0), (1, 0), (1, 1), (0, 1) in order.
constexpr CubeFace CUBE_FACES[6] = {
    {{0, 0, -1}, {{+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}}},
    {{0, 0, +1}, {{-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}}},
    {{+1, 0, 0}, {{+1, -1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}}},
    {{0, +1, 0}, {{+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}}},
    {{0, -1, 0}, {{+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}, {+1, -1, -1}}},
};
// The same four texture coordinates go to every face, so each side shows the whole texture.
constexpr GLint CUBE_TEXCOORDS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Each corner is chosen by 0/1 flags rather than coordinates, so one table serves any box size.
struct BoxVertex {
    int x, y, z;  // 0 picks the low side of the box, 1 the high side
    GLfloat u, v;
};

// Faces in the order of BoxTextures: back, front, top, bottom, right, left.
// Each is one quad drawn as a four-vertex strip.
constexpr BoxVertex BOX_FACES[6][4] = {
    {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}},
    {{0, 0, 1, 1, 0}, {0, 1, 1, 1, 1}, {1, 0, 1, 0, 0}, {1, 1, 1, 0, 1}},
    {{0, 1, 0, 1, 1}, {1, 1, 0, 0, 1}, {0, 1, 1, 1, 0}, {1, 1, 1, 0, 0}},
    {{0, 0, 0, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 1}},
    {{1, 0, 0, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 0, 0, 1}, {1, 1, 1, 1, 1}},
    {{0, 0, 0, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 1, 0, 0}, {0, 1, 1, 0, 1}},
};

// The box is centred on x, y, z; for example width 2 at x 0 spans -1 to 1.
void drawBoxFaces(float x, float y, float z, float width, float height, float depth, const BoxTextures* textures) {
    const GLfloat low[3] = {x - width * 0.5f, y - height * 0.5f, z - depth * 0.5f};
    const GLfloat high[3] = {low[0] + width, low[1] + height, low[2] + depth};
    const Texture* faceTextures[6] = {};
    // Without textures, or for a null slot, no bind happens and the face uses whatever texture is
    // already bound, possibly the previous face's.
    if (textures != nullptr) {
        const Texture* const slots[6] = {textures->back,   textures->front, textures->top,
                                         textures->bottom, textures->right, textures->left};
        for (int i = 0; i < 6; ++i) {
            faceTextures[i] = slots[i];
        }
    }
    for (int face = 0; face < 6; ++face) {
        if (faceTextures[face] != nullptr) {
            faceTextures[face]->bind();
        }
        // Four strip vertices form one quad; BOX_FACES lists them in zigzag strip order, not
        // around the rim.
        glBegin(GL_QUAD_STRIP);
        for (const BoxVertex& corner : BOX_FACES[face]) {
            glTexCoord2f(corner.u, corner.v);
            glVertex3f(corner.x ? high[0] : low[0], corner.y ? high[1] : low[1], corner.z ? high[2] : low[2]);
        }
        glEnd();
    }
}

}  // namespace

void Graphics::cube(float size) { cubeAt(0.0f, 0.0f, 0.0f, size); }

// Only normals, texture coordinates and vertices are emitted, with no glBegin, so the caller must
// wrap the 24 vertices in beginQuads and end.
void Graphics::cubeAt(float x, float y, float z, float size) {
    const float half = size * 0.5f;
    for (const CubeFace& face : CUBE_FACES) {
        glNormal3fv(face.normal);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2i(CUBE_TEXCOORDS[i][0], CUBE_TEXCOORDS[i][1]);
            glVertex3f(x + face.corners[i][0] * half, y + face.corners[i][1] * half, z + face.corners[i][2] * half);
        }
    }
}

// Without a quadric nothing is drawn. The orientation and texture flags are put back afterwards,
// so the next sphere starts outside-facing and untextured.
void Graphics::sphere(float radius, int slices, int stacks, bool inside, bool textured) {
    GLUquadric* quadric = graphics_detail::quadric;
    if (quadric == nullptr) {
        return;
    }
    if (inside) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
    }
    if (textured) {
        gluQuadricTexture(quadric, GL_TRUE);
    }
    gluSphere(quadric, radius, slices, stacks);
    if (textured) {
        gluQuadricTexture(quadric, GL_FALSE);
    }
    if (inside) {
        gluQuadricOrientation(quadric, GLU_OUTSIDE);
    }
}

void Graphics::box(float x, float y, float z, float width, float height, float depth, const BoxTextures* textures) {
    drawBoxFaces(x, y, z, width, height, depth, textures);
}

// The rotations (Y, then X, then Z) multiply onto the current matrix and are not undone here. The
// centre x, y, z is placed in the rotated frame.
void Graphics::rotatedBox(float x, float y, float z, float angleX, float angleY, float angleZ, float width,
                          float height, float depth, const BoxTextures* textures) {
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(angleZ, 0.0f, 0.0f, 1.0f);
    drawBoxFaces(x, y, z, width, height, depth, textures);
}

// No textures are given, so every face uses the texture already bound.
void Graphics::centeredBox(float width, float height, float depth) {
    drawBoxFaces(0.0f, 0.0f, 0.0f, width, height, depth, nullptr);
}
