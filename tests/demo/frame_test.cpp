// Whole frames: every order's passes and scene together, and the run loop.
#include <GL/gl.h>

#include <utility>

#include "demo_world.h"
#include "run.h"
#include "sound/sound_fixtures.h"
#include "timeline.h"

namespace {

using Frame = DemoTest;

// The screen is never cleared, so every order's visible scene must paint all
// of it; and no frame may leave an OpenGL error behind.
TEST_F(Frame, EveryOrderPaintsTheWholeScreenWithoutAnOpenGlError) {
    gFrames = 1.0f;
    gLevel = 3.0f;
    for (std::uint32_t order = 0; order <= 12; ++order) {
        gOrder = order;
        advanceTimeline();
        for (int frame = 0; frame < 3; ++frame) {
            paint(1.0f, 0.0f, 1.0f, 1.0f);
            drawFrame();
            ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "order " << order;
            const std::vector<std::uint8_t> p = readTopDown(0, 0, W, H);
            int magenta = 0;
            for (std::size_t i = 0; i < p.size(); i += 4) {
                magenta += p[i] == 255 && p[i + 1] == 0 && p[i + 2] == 255;
            }
            EXPECT_EQ(magenta, 0) << "order " << order << " left pixels unpainted";
        }
    }
}

TEST_F(Frame, EscapeEndsTheRunAfterTheCurrentFrameIsPresented) {
    world().os.escapeDown = true;
    const int swaps = world().os.swaps;
    gSystem->run();
    EXPECT_EQ(world().os.swaps, swaps + 1);
}

// Songs of two-row orders (0.24 s each) heard in step with 100 ms ticks: one
// order never reaches the fade, and the run ends five seconds after the song;
// twelve end during the fade, which leaves the ending to the closing scene.
TEST_F(Frame, ASongThatEndsBeforeItsFadeEndsTheRunFiveSecondsLater) {
    constexpr int TICK_FRAMES = 4410;
    constexpr int ORDER_FRAMES = 2 * 44100 * 6 * 25 / 1250;
    const auto tick = [] {
        world().mixer.advance(TICK_FRAMES, nullptr);
        world().tick(100);
    };
    const TempDir dir;
    for (const auto& [orders, endsBySilence] : {std::pair{1, true}, std::pair{12, false}}) {
        SCOPED_TRACE(orders);
        resetDemoState();
        gSound->freeMusic();
        gSound->loadMusic(saveSine(dir, "song.it", {.orders = orders, .rows = 2}), false, false);
        gSound->playMusic();
        gSystem->resetFrameBase();
        // The tick in which the song's last frame is heard, counted from 0.
        const int lastTick = (orders * ORDER_FRAMES + TICK_FRAMES - 1) / TICK_FRAMES - 1;
        for (int t = 0; t < lastTick + 50; ++t) {
            tick();
        }
        EXPECT_FALSE(endedAfterTheMusic()) << "4.9 s after the song";
        for (int t = 0; t < 3; ++t) {
            tick();
        }
        EXPECT_EQ(endedAfterTheMusic(), endsBySilence) << "5.2 s after the song";
    }
    gSound->freeMusic();
    gSound->loadMusic("data/velmora-mono.it", false, false);
    gSound->setMusicVolume(10000);
}

TEST_F(Frame, ReadsTheClockAndTheMusicAndStaysInOrderZeroWhileTheMusicHasNotStarted) {
    world().tick(50);
    EXPECT_FLOAT_EQ(gFrames, 3.0f);
    EXPECT_EQ(gOrder, 0u);
    EXPECT_EQ(gStage, -1);
    EXPECT_EQ(gLevel, 0.0f) << "silence";
}

}  // namespace
