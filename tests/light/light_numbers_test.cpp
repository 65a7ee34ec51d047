// Light numbers are handed out once per process, so this runs in its own.
#include <GL/gl.h>

#include "support/clean_gl_test.h"
#include "light/light.h"

namespace {

using LightNumbersTest = CleanGlTest;

// Deleting the first light does not free GL_LIGHT0, so the seven spot lights take
// GL_LIGHT1..GL_LIGHT7. With all eight numbers used, constructing another light throws the int -1.
// It is tried twice to show that the refusal repeats.
TEST_F(LightNumbersTest, NumbersAreNeverReusedAndANinthLightIsRefused) {
    auto* first = new Light;
    EXPECT_EQ(first->getLightId(), static_cast<unsigned>(GL_LIGHT0));
    delete first;

    Light* lights[7];
    for (int i = 0; i < 7; ++i) {
        lights[i] = new Light(LIGHT_SPOT);
        EXPECT_EQ(lights[i]->getLightId(), static_cast<unsigned>(GL_LIGHT1 + i));
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Light ninth;
            ADD_FAILURE() << "a ninth light got number " << std::hex << ninth.getLightId();
        } catch (int status) {
            EXPECT_EQ(status, -1);
        }
    }
    for (Light* light : lights) {
        delete light;
    }
}

}  // namespace
