// The demo as a test sees it: one per test process, made on first use. A
// windowed 1024 x 768 Graphics over the scripted OS layer (clocks move when
// the test says, dialogs are recorded, swaps counted, Escape pressed on
// demand), a System whose frame is whatever the test asks for, the Sound over
// an offline mixer, the Physics world, and every data file loaded exactly as
// the demo loads it. Torn down through the demo's own shutdown at exit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "demo_state.h"
#include "sound/mixer_layer.h"
#include "support/scripted_os.h"

class DemoOs : public ScriptedOs {
public:
    bool escapeDown = false;
    int swaps = 0;

    std::uint16_t keyState(int virtualKey) override;
    void swapBuffers() override;
};

class DemoWorld {
public:
    static DemoWorld& get();

    DemoOs os;
    MixerLayer mixer{MixerLayer::Output::Offline};
    // What each tick's frame does; the demo's own frame when empty.
    std::function<void()> frame;

    // One tick of the run loop after `milliseconds` on the clocks.
    void tick(std::uint32_t milliseconds);

private:
    DemoWorld();
    ~DemoWorld();
};

// Each test starts from the demo's state at start-up, with the clocks reset
// and no frame of its own.
class DemoTest : public ::testing::Test {
public:
    static constexpr int W = 1024;
    static constexpr int H = 768;

    static DemoWorld& world() { return DemoWorld::get(); }
    static Graphics& gfx() { return *gGraphics; }
    // RGBA of the back buffer, top-left origin: pixel (x, y) at 4 * (y * w + x).
    static std::vector<std::uint8_t> readTopDown(int x, int y, int w, int h);
    // RGBA texels of a texture, bottom row first.
    static std::vector<std::uint8_t> texels(const Texture& texture);
    // Fills the whole back buffer with one colour.
    static void paint(float r, float g, float b, float a);

protected:
    void SetUp() override;
    void TearDown() override;
};

// A stand-in in one of the demo's references for the life of a scope, so that
// the demo's own object is back before a failed assertion leaves the test.
template <typename T>
class Substitute {
public:
    Substitute(T& reference, T standIn) : reference(reference), saved(reference) { reference = standIn; }
    ~Substitute() { reference = saved; }
    Substitute(const Substitute&) = delete;
    Substitute& operator=(const Substitute&) = delete;

private:
    T& reference;
    T saved;
};

// A plain texture of one colour, for tests that must see exactly what a pass
// draws with it.
class SolidTexture {
public:
    SolidTexture(unsigned width, unsigned height, std::uint8_t grey, std::uint8_t alpha = 255);
    ~SolidTexture();
    Texture* get() const { return texture; }

private:
    Texture* texture;
};
