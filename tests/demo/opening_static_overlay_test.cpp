// The 2D layers: the TV static, the opening and the overlay.
#include <GL/gl.h>

#include <set>

#include "demo_world.h"
#include "passes.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

// Only the red, green and blue bytes of each RGBA pixel are checked and alpha is ignored, so a
// readback with any alpha still counts as black; an empty buffer also counts as black.
bool allBlack(const Pixels& p) {
    for (std::size_t i = 0; i < p.size(); i += 4) {
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 0) {
            return false;
        }
    }
    return true;
}

using TvStatic = DemoTest;

// A new choice shows as gStaticCounter returning to 0; with frame 1 as the first choice and 21
// frames between choices, the choices fall on frames 1, 22 and 43.
TEST_F(TvStatic, FirstFrameIsBlackAndANewPictureIsChosenEveryTwentyOneFrames) {
    paint(1.0f, 1.0f, 1.0f, 1.0f);
    gFrames = 1.0f;
    drawTvStatic();
    EXPECT_TRUE(allBlack(readTopDown(0, 0, W, H))) << "nothing shows before the layer fades in";

    // Frame 1, drawn before the loop, is recorded as a choice without looking at the counter,
    // since the test treats the first picture as chosen then.
    std::vector<int> choices = {1};
    for (int frame = 2; frame <= 43; ++frame) {
        drawTvStatic();
        if (gStaticCounter == 0) {
            choices.push_back(frame);
        }
        // Whatever frame it is, the picture is always one of these two textures.
        ASSERT_TRUE(gStaticPicture == gFaceTex || gStaticPicture == gSnapshotTex);
    }
    EXPECT_EQ(choices, (std::vector<int>{1, 22, 43}));
}

TEST_F(TvStatic, FadesOutFromOrderEightTenTimesFasterThanItCameIn) {
    gFrames = 1.0f;
    gOrder = 0;
    drawTvStatic();
    // At one frame per call, a fade-in step of 0.0025 from 0; from 1.0 at order 8, one step down
    // leaves 0.975, a step of 0.025, which is ten times 0.0025.
    EXPECT_FLOAT_EQ(gStaticFade, 0.0025f);
    gStaticFade = 1.0f;
    gOrder = 8;
    drawTvStatic();
    EXPECT_FLOAT_EQ(gStaticFade, 0.975f);
}

using Opening = DemoTest;

TEST_F(Opening, FirstFrameShowsNothingButBlack) {
    paint(0.0f, 0.0f, 0.0f, 1.0f);
    gFrames = 1.0f;
    drawOpeningScene();
    EXPECT_TRUE(allBlack(readTopDown(0, 0, W, H)));
}

TEST_F(Opening, TunnelCopiesDimOutwardsAndAddUpAtTheCentre) {
    const SolidTexture white(256, 256, 255);
    const Substitute<Texture*> panel(gPanelTex, white.get());
    paint(0.0f, 0.0f, 0.0f, 1.0f);
    gTunnelFade = 0.8f;
    drawOpeningScene();

    // Copy c is drawn in grey a = (fade - c / 256) / 2 and added at alpha a.
    double centre = 0.0;
    // Doubling c from 1 to 64 gives the seven copies 1, 2, 4, 8, 16, 32 and 64, each adding a
    // squared to the centre; for c = 64, a = (0.8 - 0.25) / 2 = 0.275.
    for (int c = 1; c <= 64; c *= 2) {
        const double a = (0.8 - c / 256.0) * 0.5;
        centre += a * a;
    }
    const Pixels p = readTopDown(0, 0, W, H);
    const auto grey = [&](int x, int y) { return static_cast<int>(p[4 * (y * W + x)]); };
    EXPECT_NEAR(grey(W / 2, H / 2), centre * 255.0, 2.0) << "all seven copies";
    // 100 rows above the panel only the outermost copy reaches.
    EXPECT_NEAR(grey(W / 2, (H - 256) / 2 - 100), 0.275 * 0.275 * 255.0, 2.0) << "the outermost copy";
}

// Sixty frames at gFrames 1 stand for one second, so the sprite size reaches 46 and the head
// advances one per frame to 60; in order 1 the head adds 60 more while the tail goes from 0 to
// 120, two per frame.
TEST_F(Opening, FormSpritesGrowToFortySixPixelsInASecondAndTheFrameLinesRunOffInOrderOne) {
    gFrames = 1.0f;
    for (int frame = 0; frame < 60; ++frame) {
        drawOpeningScene();
    }
    EXPECT_FLOAT_EQ(gFormSize, 46.0f);
    EXPECT_FLOAT_EQ(gFrameHead, 60.0f);
    EXPECT_FLOAT_EQ(gFrameTail, 0.0f) << "the dark ends wait for order 1";
    gOrder = 1;
    for (int frame = 0; frame < 60; ++frame) {
        drawOpeningScene();
    }
    EXPECT_FLOAT_EQ(gFrameHead, 120.0f);
    EXPECT_FLOAT_EQ(gFrameTail, 120.0f) << "twice as fast: the segments have shrunk to nothing";
}

using Overlay = DemoTest;

// A white strip, fully opaque: each of its 64 rows shows as two screen rows,
// the whole strip 128 rows high starting 576 to 591 rows down, and every row
// shifted sideways by -6 to +5 pixels.
TEST_F(Overlay, CaptionStripIsTornSidewaysAndJumpsUpAndDown) {
    const SolidTexture white(1024, 64, 255);
    const Substitute<Texture*> caption(gCaptionTex, white.get());
    std::set<int> tops;
    std::set<int> shifts;
    for (int frame = 0; frame < 12; ++frame) {
        paint(0.0f, 0.0f, 0.0f, 1.0f);
        gOrder = 5;
        gOverlayAlpha = 1.0f;
        drawOverlayPass();
        const Pixels p = readTopDown(0, 0, W, H);
        int top = -1;
        int litRows = 0;
        for (int y = 0; y < H; ++y) {
            int left = -1;
            int right = -1;
            for (int x = 0; x < W; ++x) {
                // Only the red byte is tested; the strip is white on black, so red alone marks a
                // lit pixel.
                if (p[4 * (y * W + x)] == 255) {
                    right = x;
                    if (left < 0) {
                        left = x;
                    }
                }
            }
            if (left < 0) {
                continue;
            }
            if (top < 0) {
                top = y;
            }
            ++litRows;
            // A shift of +5 puts the left edge at most at 5, and a shift of -6 leaves the right
            // edge at 1023 - 6 = 1017 or beyond.
            ASSERT_LE(left, 5) << "row " << y;
            ASSERT_GE(right, 1017) << "row " << y;
            // A positive shift is read from the left edge; when the left edge is 0, the shift is
            // zero or negative and is read as right - 1023, for example -6 for a right edge at
            // 1017.
            shifts.insert(left > 0 ? left : right - 1023);
        }
        EXPECT_EQ(litRows, 128);
        EXPECT_GE(top, 576);
        EXPECT_LE(top, 591);
        tops.insert(top);
    }
    EXPECT_GT(tops.size(), 1u) << "the strip never jumped";
    EXPECT_GT(shifts.size(), 6u) << "the rows are hardly torn";
}

// Each case starts at 0.5 and takes one frame-sized step toward its target; for example, order 9
// row 32 gives 0.5 + (0 - 0.5) * 0.05 = 0.475. Rows 31 and 32 of order 9 fall on opposite sides of
// a change.
TEST_F(Overlay, OpacityFollowsTheTimeline) {
    struct Case {
        std::uint32_t order, row;
        float target, rate;
    };
    const Case cases[] = {
        {2, 0, 0.8f, 0.02f},  {9, 31, 0.8f, 0.02f}, {9, 32, 0.0f, 0.05f},
        {10, 5, 0.5f, 0.02f}, {11, 0, 0.0f, 0.02f}, {12, 0, 0.8f, 0.02f},
    };
    gFrames = 1.0f;
    for (const Case& c : cases) {
        gOrder = c.order;
        gRow = c.row;
        // The flag is cleared so that only the easing is measured; the flag's own effect is
        // checked after the loop.
        gOverlayReset = false;
        gOverlayAlpha = 0.5f;
        drawOverlayPass();
        EXPECT_FLOAT_EQ(gOverlayAlpha, 0.5f + (c.target - 0.5f) * c.rate) << "order " << c.order << " row " << c.row;
    }
    gOrder = 10;
    gOverlayReset = true;
    gOverlayAlpha = 0.8f;
    drawOverlayPass();
    EXPECT_FLOAT_EQ(gOverlayAlpha, 0.01f) << "the caption's opacity is dropped when the sky begins";
    EXPECT_FALSE(gOverlayReset);
}

// At zero level the angle stays at 30; a level of 2 at one frame per call moves it to 32.
TEST_F(Overlay, SilenceKeepsTheDriftDirection) {
    gOrder = 10;
    gFrames = 1.0f;
    gLevel = 0.0f;
    gBirdsAngle = 30.0f;
    drawOverlayPass();
    EXPECT_EQ(gBirdsAngle, 30.0f);
    gLevel = 2.0f;
    drawOverlayPass();
    EXPECT_EQ(gBirdsAngle, 32.0f);
}

}  // namespace
