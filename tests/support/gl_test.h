// Fixture for tests that need an OpenGL context: one windowed 1024 x 768
// Graphics (32 bits, 16 depth bits, no stencil) per test process, made on
// first use and kept until the process ends. Needs an X display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/graphics.h"

class GlTest : public ::testing::Test {
public:
    static Graphics& graphics();

    // RGBA pixels of the back buffer, rows bottom up as OpenGL returns them.
    static std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);

protected:
    void SetUp() override { graphics(); }
};
