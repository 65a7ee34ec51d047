/*
 * Builds the one demo world the tests share and the fixture they run on. The world's constructor
 * makes the System, the Graphics, the Sound over the offline mixer and the Physics world, then
 * loads the data and sets the render state, aborting the process if any step throws an int. The
 * System subclass hands each frame to the test's callback when one is set, and tick moves the
 * scripted clocks before one system tick. DemoTest resets state and clocks before each test and
 * fails it on any GL error left at the end; its helpers read the back buffer top-down, read a
 * texture's texels and fill the screen.
 */
#include "demo_world.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "assets.h"
#include "platform/keys.h"
#include "startup.h"

namespace {

class TestSystem : public Ostrel::System {
public:
    explicit TestSystem(DemoWorld& world) : Ostrel::System(0, 60.0f), world(world) {}
    // The test's callback, when set, replaces the demo's whole frame for each tick.
    void frame() override {
        if (world.frame) {
            world.frame();
        } else {
            Ostrel::System::frame();
        }
    }

private:
    DemoWorld& world;
};

template <typename Make>
void orFail(const char* what, Make make) {
    try {
        make();
    } catch (int) {
        std::fprintf(stderr, "demo test: %s failed\n", what);
        std::abort();
    }
}

}  // namespace

std::uint16_t DemoOs::keyState(int virtualKey) {
    // Reports Escape as held, with 0x8000, while escapeDown is set; every other query goes to the
    // scripted layer.
    if (virtualKey == platform::KEY_ESCAPE && escapeDown) {
        return 0x8000;
    }
    return ScriptedOs::keyState(virtualKey);
}

void DemoOs::swapBuffers() {
    ++swaps;
    ScriptedOs::swapBuffers();
}

DemoWorld& DemoWorld::get() {
    // Made on first call and destroyed at process exit, so every test in the process shares one
    // world.
    static DemoWorld world;
    return world;
}

DemoWorld::DemoWorld() {
    orFail("System", [&] { gSystem = new TestSystem(*this); });
    orFail("Graphics", [] {
        gGraphics = new Graphics("demo test", 0, SCREEN_W, SCREEN_H, 32, 0, 16, 0, 0, true, GFX_NICEST | GFX_POPUP);
    });
    // The offline mixer becomes the audio layer before the Sound is made, and stays until shutDown
    // has run in the destructor.
    setAudioLayer(&mixer);
    orFail("Sound", [] { gSound = new Sound(44100, false); });
    orFail("Physics", [] {
        gPhysics = new Physics(Vector3(-500.0f, -500.0f, -500.0f), Vector3(500.0f, 500.0f, 500.0f), PHYS_EXACT);
    });
    orFail("loading data/", [] { loadData(); });
    setInitialRenderState();
}

DemoWorld::~DemoWorld() {
    shutDown();
    setAudioLayer(nullptr);
}

void DemoWorld::tick(std::uint32_t milliseconds) {
    os.milliseconds += milliseconds;
    // Moves the performance counter by the same time in its own units, multiplying before dividing
    // so short ticks are not cut to zero: at a frequency of 1,000,000, 16 ms adds 16,000.
    os.counter += static_cast<std::int64_t>(milliseconds) * os.frequency / 1000;
    gSystem->tick();
}

void DemoTest::SetUp() {
    DemoWorld& w = world();
    w.frame = nullptr;
    w.os.escapeDown = false;
    resetDemoState();
    gSystem->resetElapsedTime();
    gSystem->resetTickBase();
    gSystem->resetFrameBase();
    // Drains a pending GL error flag so TearDown's check sees only errors from this test.
    glGetError();
}

void DemoTest::TearDown() { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

std::vector<std::uint8_t> DemoTest::readTopDown(int x, int y, int w, int h) {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
    // Packs rows tightly, w * 4 bytes each, so the flip below can use a fixed row stride.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // GL rows count from the bottom, so a top-down rectangle at y spans rows from H - y - h
    // upward: y = 10, h = 20 reads from row 738.
    glReadPixels(x, H - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Reverses the row order so row 0 of the result is the top of the rectangle.
    for (int r = 0; r < h; ++r) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - r) * row), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(r * row));
    }
    return topDown;
}

std::vector<std::uint8_t> DemoTest::texels(const Texture& texture) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(texture.getWidth()) * texture.getHeight() * 4);
    texture.bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void DemoTest::paint(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

SolidTexture::SolidTexture(unsigned width, unsigned height, std::uint8_t grey, std::uint8_t alpha)
    : texture(new Texture(width, height, false, false)) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, grey);
    // Every fourth byte from index 3 is alpha; the rest keep grey, giving the colour (grey, grey,
    // grey, alpha).
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = alpha;
    }
    texture->bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.data());
}

SolidTexture::~SolidTexture() { delete texture; }
