// Mesh drawing: replays each node's display list under its keyframer matrix
// and the model's own transform; debugging views; the file's lights.
#include "model/mesh.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>

#include "model/node_geometry.h"

namespace {

// Four-float parameters whose fourth element stays 1.
GLfloat lightParam[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Each call rewrites the one static array and returns it, so glLightfv must take each result
// before the next call. The fixed fourth element of 1 makes a GL_POSITION positional.
const GLfloat* param(float a, float b, float c) {
    lightParam[0] = a;
    lightParam[1] = b;
    lightParam[2] = c;
    return lightParam;
}

void boxEdge(float x0, float y0, float z0, float x1, float y1, float z1) {
    glVertex3f(x0, y0, z0);
    glVertex3f(x1, y1, z1);
}

}  // namespace

// Draws each top-level node with its children in file order; the color set once stays current for
// every list.
void Mesh::draw(const Color& color) {
    glColor4f(color.r, color.g, color.b, color.a);
    for (Lib3dsNode* node = file->nodes; node; node = node->next) {
        drawTree(node);
    }
}

// The color is set even when the index throws. Index 2 follows next twice from the head, in the
// order load counted nodeCount.
void Mesh::drawNode(int index, const Color& color) {
    glColor4f(color.r, color.g, color.b, color.a);
    if (index < 0 || index >= nodeCount) {
        throw -1;
    }
    Lib3dsNode* node = file->nodes;
    for (int i = 0; i < index; ++i) {
        node = node->next;
    }
    drawTree(node);
}

// Translate, rotate about x then y then z, scale: about the file's origin, so
// the whole model turns as one.
void Mesh::applyModelTransform() const {
    // Each call multiplies onto the current matrix, so a vertex is scaled first, then turned about
    // z, y and x in that order, then translated.
    glTranslatef(position.x, position.y, position.z);
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    glScalef(scale.x, scale.y, scale.z);
}

// Children draw first, each in its own push and pop, so no matrix carries over to a sibling; a
// mesh shared by several nodes replays one list under each node's matrix.
void Mesh::drawTree(Lib3dsNode* node) {
    for (Lib3dsNode* child = node->childs; child; child = child->next) {
        drawTree(child);
    }
    Lib3dsMesh* mesh = model_detail::geometryOfNode(file, node);
    if (!mesh || mesh->user.d == 0) {
        return;
    }
    const float* pivot = node->data.object.pivot;
    glPushMatrix();
    applyModelTransform();
    // After the list's inverse mesh matrix, file vertices sit in the mesh frame, shift by minus
    // the pivot, then are placed by the node matrix from the frame-0 evaluation in load.
    glMultMatrixf(&node->matrix[0][0]);
    glTranslatef(-pivot[0], -pivot[1], -pivot[2]);
    glCallList(static_cast<GLuint>(mesh->user.d));
    glPopMatrix();
}

// Draws the nodes' bounding box from load under the model transform only: twelve edges, four along
// each of x, y and z.
void Mesh::drawBox(const Color& color, bool axes) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    applyModelTransform();

    const Vector3& a = boxMin;
    const Vector3& b = boxMax;
    glBegin(GL_LINES);
    glColor4f(color.r, color.g, color.b, color.a);
    boxEdge(a.x, a.y, a.z, b.x, a.y, a.z);
    boxEdge(a.x, b.y, a.z, b.x, b.y, a.z);
    boxEdge(a.x, a.y, b.z, b.x, a.y, b.z);
    boxEdge(a.x, b.y, b.z, b.x, b.y, b.z);
    boxEdge(a.x, a.y, a.z, a.x, b.y, a.z);
    boxEdge(b.x, a.y, a.z, b.x, b.y, a.z);
    boxEdge(a.x, a.y, b.z, a.x, b.y, b.z);
    boxEdge(b.x, a.y, b.z, b.x, b.y, b.z);
    boxEdge(a.x, a.y, a.z, a.x, a.y, b.z);
    boxEdge(b.x, a.y, a.z, b.x, a.y, b.z);
    boxEdge(a.x, b.y, a.z, a.x, b.y, b.z);
    boxEdge(b.x, b.y, a.z, b.x, b.y, b.z);
    glEnd();

    // Axes through the model origin spanning minus to plus the size on each axis: x blue, y red, z
    // green.
    if (axes) {
        glBegin(GL_LINES);
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        boxEdge(-size.x, 0.0f, 0.0f, size.x, 0.0f, 0.0f);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        boxEdge(0.0f, -size.y, 0.0f, 0.0f, size.y, 0.0f);
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        boxEdge(0.0f, 0.0f, -size.z, 0.0f, 0.0f, size.z);
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

// Each light's sphere has radius 1 and sits at the model position plus the light position, turned
// by the model rotation but not scaled.
void Mesh::drawLights(const Color& color) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLUquadric* quadric = gluNewQuadric();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    for (Lib3dsLight* light = file->lights; light; light = light->next) {
        glColor4f(color.r, color.g, color.b, color.a);
        glBegin(GL_LINES);
        glVertex3fv(light->position);
        glVertex3fv(light->spot);
        glEnd();

        glPushMatrix();
        glTranslatef(position.x + light->position[0], position.y + light->position[1], position.z + light->position[2]);
        glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
        glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
        glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
        glColor4f(light->color[0], light->color[1], light->color[2], 1.0f);
        gluSphere(quadric, 1.0, 12, 12);
        glPopMatrix();
    }
    gluDeleteQuadric(quadric);
    glPopAttrib();
}

// The k-th light uses GL_LIGHT0 + k. Ambient takes the full color, while diffuse and specular take
// its gray mean: (0.9, 0.3, 0.0) gives 0.4.
void Mesh::applyLights(bool enable) {
    GLenum glLight = GL_LIGHT0;
    for (Lib3dsLight* light = file->lights; light; light = light->next, ++glLight) {
        if (!enable) {
            glDisable(glLight);
            continue;
        }
        // Values from the same-named light and spot nodes, evaluated at frame 0 in load, replace
        // the light's own.
        if (Lib3dsNode* node = lib3ds_file_node_by_name(file, light->name, LIB3DS_LIGHT_NODE)) {
            std::copy(node->data.light.col, node->data.light.col + 3, light->color);
            std::copy(node->data.light.pos, node->data.light.pos + 3, light->position);
        }
        if (Lib3dsNode* node = lib3ds_file_node_by_name(file, light->name, LIB3DS_SPOT_NODE)) {
            std::copy(node->data.spot.pos, node->data.spot.pos + 3, light->spot);
        }
        const float* c = light->color;
        const float* p = light->position;
        const float mean = (c[0] + c[1] + c[2]) / 3.0f;
        glEnable(glLight);
        glLightfv(glLight, GL_AMBIENT, param(c[0], c[1], c[2]));
        glLightfv(glLight, GL_DIFFUSE, param(mean, mean, mean));
        glLightfv(glLight, GL_SPECULAR, param(mean, mean, mean));
        glLightfv(glLight, GL_POSITION,
                  param(scale.x * p[0] + position.x, scale.y * p[1] + position.y, scale.z * p[2] + position.z));
        // Only quadratic attenuation is left, so the factor is 1 / (1e-7 × d²): 10 at 1000 units,
        // about 1 at 3162.
        glLightf(glLight, GL_CONSTANT_ATTENUATION, 0.0f);
        glLightf(glLight, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(glLight, GL_QUADRATIC_ATTENUATION, 0.0000001f);
        if (light->spot_light) {
            // Aimed at its target, placed with the same scale as the light.
            const float* t = light->spot;
            glLightfv(glLight, GL_SPOT_DIRECTION,
                      param(scale.x * (t[0] - p[0]), scale.y * (t[1] - p[1]), scale.z * (t[2] - p[2])));
            // A 90-degree cutoff lights the whole half-space ahead; exponent 1 dims the light with
            // the cosine of the angle off the axis.
            glLightf(glLight, GL_SPOT_CUTOFF, 90.0f);
            glLightf(glLight, GL_SPOT_EXPONENT, 1.0f);
        }
    }
}
