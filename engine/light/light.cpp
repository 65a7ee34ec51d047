#include "light/light.h"

#include <GL/gl.h>

namespace {

// OpenGL guarantees GL_LIGHT0 to GL_LIGHT7; a light number past them would be
// an invalid enum on every call, so construction refuses it instead.
constexpr unsigned MAX_LIGHTS = 8;

unsigned nextLight = GL_LIGHT0;

unsigned takeLightNumber() {
    if (nextLight >= GL_LIGHT0 + MAX_LIGHTS) {
        throw -1;
    }
    return nextLight++;
}

}  // namespace

Light::Light() : Light(LIGHT_POINT) {}

Light::Light(unsigned char lightType) : type(lightType), lightId(takeLightNumber()) {}

Light::~Light() { glDisable(lightId); }

void Light::enable(unsigned char on) {
    if (on == 1) {
        glEnable(lightId);
    } else {
        glDisable(lightId);
    }
}

void Light::apply() const {
    glLightfv(lightId, GL_AMBIENT, &ambient.r);
    glLightfv(lightId, GL_DIFFUSE, &diffuse.r);
    glLightfv(lightId, GL_SPECULAR, &specular.r);
    glLightf(lightId, GL_CONSTANT_ATTENUATION, attenuation.x);
    glLightf(lightId, GL_LINEAR_ATTENUATION, attenuation.y);
    glLightf(lightId, GL_QUADRATIC_ATTENUATION, attenuation.z);

    // A directional light sits at infinity (w = 0) and its stored position is
    // not sent; its direction only aims the spot cone.
    const bool directional = type == LIGHT_DIRECTIONAL;
    const GLfloat pos[4] = {directional ? 0.0f : position.x, directional ? 0.0f : position.y,
                            directional ? 0.0f : position.z, directional ? 0.0f : 1.0f};
    glLightfv(lightId, GL_POSITION, pos);

    if (type == LIGHT_DIRECTIONAL || type == LIGHT_SPOT) {
        const GLfloat dir[4] = {direction.x, direction.y, direction.z, 1.0f};
        glLightfv(lightId, GL_SPOT_DIRECTION, dir);
        glLightf(lightId, GL_SPOT_EXPONENT, spotExponent);
        glLightf(lightId, GL_SPOT_CUTOFF, spotCutoff);
    }
}

void Light::setFloats(Color& c, float r, float g, float b, float a) {
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
}
