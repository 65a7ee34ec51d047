// A first effect on Ostrel: a cube spinning in a 3D pass, textured with a
// picture the effect paints itself, and the music's spectrum as 512 bars in
// a 2D pass over it. Escape ends it.
//
//   first_effect [MODULE]    (default data/example-song.it)
//   first_effect --capture [-o first_effect.mp4] [--fps 60] [--end TIME] ...
//                            renders it frame-exact instead (--capture --help)
#include <cmath>
#include <cstdio>
#include <ostrel/capture/capture.h>
#include <ostrel/graphics/graphics.h>
#include <ostrel/math/color.h>
#include <ostrel/platform/interrupts.h>
#include <ostrel/platform/keys.h>
#include <ostrel/sound/sound.h>
#include <ostrel/system/system.h>
#include <ostrel/texture/texture.h>

namespace {

constexpr unsigned WIDTH = 1024;
constexpr unsigned HEIGHT = 768;
constexpr unsigned BARS = 512;
constexpr int PICTURE_SIZE = 256;
constexpr const char* SONG = "data/example-song.it";

class FirstEffect : public Ostrel::System {
public:
    explicit FirstEffect(const char* module) : System(0, 60.0f) {
        paintPicture();
        sound.loadMusic(module, true, false);
    }

    void play() {
        sound.setMusicVolume(10000);
        sound.playMusic();
        // The first frame must not count the time spent loading.
        resetElapsedTime();
        resetTickBase();
        resetFrameBase();
        run();
    }

    void frame() override {
        if (isKeyDown(platform::KEY_ESCAPE)) {
            quit();
        }
        // Frames at 60 per second since the last one: the same turn per
        // second however fast the machine draws.
        angle += 0.8f * getElapsedFrames();
        g.clear(0.04f, 0.03f, 0.08f, 1.0f);
        drawCube();
        drawSpectrum(sound.getMusicSpectrum(BARS));
        g.presentFrame();
    }

private:
    // Drawn once into the back buffer, then copied into the texture: an
    // 8 x 8 checker of warm and cool squares with a light frame.
    void paintPicture() {
        g.begin2D(WIDTH, HEIGHT);
        g.enableTexturing(false);
        const int cell = PICTURE_SIZE / 8;
        for (int i = 0; i < 64; ++i) {
            const int x = i % 8 * cell, y = i / 8 * cell;
            const Color color = (i + i / 8) % 2 ? Color(0.95f, 0.55f, 0.15f) : Color(0.15f, 0.35f, 0.8f);
            g.fillRect(x, y, x + cell, y + cell, color);
        }
        g.rectOutline(2, 2, PICTURE_SIZE - 3, PICTURE_SIZE - 3, Color(1.0f, 1.0f, 0.9f));
        g.end2D();
        picture.copyFromScreen(0, 0, PICTURE_SIZE, PICTURE_SIZE);
    }

    void drawCube() {
        g.begin3D(0.1f, 100.0f, 45.0f);
        g.enableDepthTest(true);
        g.enableTexturing(true);
        picture.bind();
        g.translate(0.0f, 0.4f, -5.0f);
        g.rotate(angle, angle * 0.7f, angle * 0.3f);
        g.setColor(1.0f, 1.0f, 1.0f, 1.0f);
        g.beginQuads();
        g.cube(1.8f);
        g.end();
        g.enableDepthTest(false);
        g.end3D();
    }

    // Low frequencies on the left, two pixels a bar. Heights in decibels
    // from -72 to -12: the highest bars are a hundred times weaker than the
    // lowest and would not show on a linear scale.
    void drawSpectrum(const float* spectrum) {
        g.begin2D(WIDTH, HEIGHT);
        g.enableTexturing(false);
        for (unsigned i = 0; i < BARS; ++i) {
            const float decibels = 20.0f * std::log10(spectrum[i] + 1e-6f);
            const float level = std::fmin(1.0f, std::fmax(0.0f, (decibels + 72.0f) / 60.0f));
            const int x = static_cast<int>(i * WIDTH / BARS);
            const int top = HEIGHT - 4 - static_cast<int>(level * HEIGHT * 0.4f);
            g.fillRect(x, top, x + 1, HEIGHT - 4, Color(0.3f + level * 0.7f, 1.0f - level * 0.5f, 0.4f));
        }
        g.end2D();
    }

    // Made in this order and destroyed in reverse: the texture and the sound
    // before the window, the window before the System.
    Graphics g{"First effect", 100, WIDTH, HEIGHT, 32, 60, 16, 0, 0, true, GFX_NICEST | GFX_VSYNC | GFX_CENTERED};
    Sound sound{44100, false};
    Texture picture{PICTURE_SIZE, PICTURE_SIZE, false, false};
    float angle = 0.0f;
};

}  // namespace

int main(int argc, char** argv) {
    if (Ostrel::capture::requested(argc, argv)) {
        return Ostrel::capture::run(argc, argv, {"first_effect", [] { FirstEffect(SONG).play(); }});
    }
    const char* module = argc > 1 ? argv[1] : SONG;
    try {
        FirstEffect effect(module);
        effect.play();
    } catch (int) {
        // Every engine constructor and loadMusic throw their status alone.
        std::fprintf(stderr, "first_effect: could not start (window, sound or %s)\n", module);
        return 1;
    }
    // Ended by Ctrl-C or a kill: end as that signal ends a program.
    platform::endIfInterrupted();
    return 0;
}
