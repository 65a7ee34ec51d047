// A fixed orthographic view in which feedback window coordinates convert back
// to the units the shapes were drawn in: 100 pixels per unit around the
// window centre, depth -10..10.
#pragma once

#include <GL/gl.h>

#include <cmath>

#include "support/clean_gl_test.h"
#include "support/window_feedback.h"

struct Point3 {
    float x, y, z;
};

class ObjectViewTest : public CleanGlTest {
protected:
    static constexpr float PIXELS_PER_UNIT = 100.0f;
    static constexpr float DEPTH = 10.0f;

    void SetUp() override {
        CleanGlTest::SetUp();
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glOrtho(-W / 2.0 / PIXELS_PER_UNIT, W / 2.0 / PIXELS_PER_UNIT, -H / 2.0 / PIXELS_PER_UNIT,
                H / 2.0 / PIXELS_PER_UNIT, -DEPTH, DEPTH);
        glMatrixMode(GL_MODELVIEW);
    }

    static Point3 objectOf(const WindowVertex& v) {
        return {(v.x - W / 2.0f) / PIXELS_PER_UNIT, (v.y - H / 2.0f) / PIXELS_PER_UNIT, (0.5f - v.z) * 2.0f * DEPTH};
    }

    static bool near(float a, float b, float tolerance = 1e-3f) { return std::fabs(a - b) <= tolerance; }
};
