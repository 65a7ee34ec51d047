/*
 * These tests check what Light::apply sends to fixed-function OpenGL by reading each value back
 * with glGetLightfv. They cover position and spot cone by light type, colours and attenuation, and
 * the enable state. Each test builds a Light, sets its values, calls apply and compares the state
 * that OpenGL reports for the light's id.
 */
#include <GL/gl.h>

#include "support/clean_gl_test.h"
#include "light/light.h"

namespace {

using LightTest = CleanGlTest;

struct Sent {
    GLfloat position[4];
    GLfloat spotDirection[4];
    GLfloat spotCutoff;
    GLfloat spotExponent;
};

// Only the values that depend on the light type are queried. The struct is zero-initialised first.
Sent readBack(unsigned id) {
    Sent s{};
    glGetLightfv(id, GL_POSITION, s.position);
    glGetLightfv(id, GL_SPOT_DIRECTION, s.spotDirection);
    glGetLightfv(id, GL_SPOT_CUTOFF, &s.spotCutoff);
    glGetLightfv(id, GL_SPOT_EXPONENT, &s.spotExponent);
    return s;
}

struct TypeCase {
    unsigned char type;
    GLfloat position[4];
    bool spotSent;
};

// The position column and whether the spot cone reaches OpenGL depend on the
// type; a point light must keep OpenGL's default cone (180 degrees) however
// its own cut-off was set.
const TypeCase TYPE_CASES[] = {
    {LIGHT_POINT, {1, 2, 3, 1}, false},
    {LIGHT_DIRECTIONAL, {0, 0, 0, 0}, true},
    {LIGHT_SPOT, {1, 2, 3, 1}, true},
};

TEST_F(LightTest, ApplySendsPositionAndSpotParametersByType) {
    for (const TypeCase& c : TYPE_CASES) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Light light(c.type);
        light.setPosition(1, 2, 3);
        light.setDirection(Vector3(0, 1, 0));
        light.setSpotCutoff(30);
        light.setSpotExponent(64);
        light.apply();

        const Sent s = readBack(light.getLightId());
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(s.position[i], c.position[i]) << "position " << i;
        }
        // When no cone is sent, OpenGL keeps its defaults: cut-off 180, exponent 0 and direction
        // (0, 0, -1). When a cone is sent, the direction set earlier, (0, 1, 0), is read back.
        EXPECT_FLOAT_EQ(s.spotCutoff, c.spotSent ? 30.0f : 180.0f);
        EXPECT_FLOAT_EQ(s.spotExponent, c.spotSent ? 64.0f : 0.0f);
        EXPECT_FLOAT_EQ(s.spotDirection[1], c.spotSent ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(s.spotDirection[2], c.spotSent ? 0.0f : -1.0f);
    }
}

TEST_F(LightTest, ApplySendsColoursAndAttenuation) {
    Light light(LIGHT_SPOT);
    const Color before = light.getAmbient();
    light.setAmbient(0.5f, 0.5f, 0.5f, 1.0f);
    light.setDiffuse(Color(0.25f, 0.5f, 0.75f, 1.0f));
    light.setSpecular(0.1f, 0.2f, 0.3f, 0.4f);
    light.setAttenuation(Vector3(2, 0.5f, 0.25f));
    light.apply();

    // The four-float setter changes the floats only; the packed words stay.
    const Color ambient = light.getAmbient();
    EXPECT_EQ(ambient.argb, before.argb);
    EXPECT_EQ(ambient.rgba, before.rgba);

    const unsigned id = light.getLightId();
    GLfloat v[4];
    glGetLightfv(id, GL_AMBIENT, v);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    glGetLightfv(id, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(v[2], 0.75f);
    glGetLightfv(id, GL_SPECULAR, v);
    EXPECT_FLOAT_EQ(v[1], 0.2f);
    EXPECT_FLOAT_EQ(v[3], 0.4f);
    glGetLightfv(id, GL_CONSTANT_ATTENUATION, v);
    EXPECT_FLOAT_EQ(v[0], 2.0f);
    glGetLightfv(id, GL_LINEAR_ATTENUATION, v);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    glGetLightfv(id, GL_QUADRATIC_ATTENUATION, v);
    EXPECT_FLOAT_EQ(v[0], 0.25f);
}

// Only enable(1) turns the light on, while 0 and 2 both turn it off. When the light leaves its
// scope, its destructor must leave its id disabled.
TEST_F(LightTest, OnlyOneSwitchesTheLightOnAndDeletionSwitchesItOff) {
    unsigned id = 0;
    {
        Light light;
        id = light.getLightId();
        const struct {
            unsigned char on;
            bool enabled;
        } cases[] = {{1, true}, {2, false}, {1, true}, {0, false}, {1, true}};
        for (const auto& c : cases) {
            light.enable(c.on);
            EXPECT_EQ(glIsEnabled(id) == GL_TRUE, c.enabled) << "enable(" << int(c.on) << ")";
        }
    }
    EXPECT_EQ(glIsEnabled(id), GL_FALSE);
}

}  // namespace
