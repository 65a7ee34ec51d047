// The music timeline without a screen: the one-way stages, the spectrum sum
// and the fade-out at the end of the music.
#include <gtest/gtest.h>

#include <vector>

#include "demo_state.h"
#include "sound/mixer_layer.h"
#include "timeline.h"

namespace {

// The stage, cube-layer count and shot that are expected after one advanceTimeline call at this
// order.
struct Step {
    std::uint32_t order;
    std::int32_t stage, cubeLayers, shot;
};

struct TimelineCase {
    const char* name;
    std::vector<Step> steps;  // the state after each frame at that order
};

// Each step is one frame. The cases show that an order moves the stage only when the stage stands
// at the one before it, so a skipped order blocks the later ones until it is seen.
TEST(Timeline, StagesAdvanceOneOrderAtATimeAndNeverGoBack) {
    const TimelineCase cases[] = {
        {"the whole song in order",
         {{0, -1, -1, 0},
          {1, -1, -1, 0},
          {2, 0, -1, 0},
          {3, 1, 0, 1},
          {4, 2, 1, 2},
          {5, 3, 2, 3},
          {6, 4, 3, 4},
          {7, 5, 3, 5},
          {8, 6, 3, 5},
          {9, 6, 3, 5},
          {10, 7, 3, 5},
          {11, 7, 3, 5},
          {12, 7, 3, 5}}},
        {"an order seen for many frames moves the stage once",
         {{2, 0, -1, 0}, {2, 0, -1, 0}, {3, 1, 0, 1}, {3, 1, 0, 1}}},
        {"a skipped order leaves the stage where it was",
         {{2, 0, -1, 0}, {4, 0, -1, 0}, {5, 0, -1, 0}, {3, 1, 0, 1}, {4, 2, 1, 2}}},
        {"going back to an earlier order changes nothing",
         {{2, 0, -1, 0}, {3, 1, 0, 1}, {2, 1, 0, 1}, {0, 1, 0, 1}, {3, 1, 0, 1}}},
        {"orders past the table change nothing", {{13, -1, -1, 0}, {200, -1, -1, 0}}},
    };
    // Resetting before each case keeps the stages reached in one case from carrying into the next.
    for (const TimelineCase& c : cases) {
        resetDemoState();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            gOrder = s.order;
            advanceTimeline();
            EXPECT_EQ(gStage, s.stage) << c.name << ", frame " << i;
            EXPECT_EQ(gCubeLayers, s.cubeLayers) << c.name << ", frame " << i;
            EXPECT_EQ(gShot, s.shot) << c.name << ", frame " << i;
        }
    }
}

TEST(Timeline, SpectrumIsSummedInIndexOrderInSinglePrecision) {
    std::vector<float> values(512, 0.0f);
    EXPECT_EQ(sumSpectrum(values.data(), 512), 0.0f);
    // In float, 1e8 + 1 is 1e8 again: only the index order gives exactly 0.
    values[0] = 1.0e8f;
    values[1] = 1.0f;
    values[2] = -1.0e8f;
    values[511] = 0.25f;
    EXPECT_EQ(sumSpectrum(values.data(), 512), 0.25f);
}

// The offline mixer is installed before the Sound is made and removed only after the Sound is
// destroyed, so the Sound never runs without an audio layer.
class MusicFade : public ::testing::Test {
protected:
    MusicFade() {
        setAudioLayer(&mixer);
        gSound = new Sound(44100, false);
        resetDemoState();
        gSound->setMusicVolume(10000);
    }
    ~MusicFade() override {
        destroyOwned(gSound);
        setAudioLayer(nullptr);
    }
    MixerLayer mixer{MixerLayer::Output::Offline};
};

TEST_F(MusicFade, NothingFadesUpToOrderTen) {
    for (std::uint32_t order = 0; order <= 10; ++order) {
        gOrder = order;
        fadeOutMusic();
    }
    EXPECT_EQ(gSound->getMusicVolume(), 10000u);
    EXPECT_FALSE(gEnd);
}

TEST_F(MusicFade, FromOrderElevenEightPerStepOfOneSixtiethThenSilenceAndTheEnd) {
    gOrder = 11;
    int steps = 0;
    int endStep = 0;
    for (int frame = 1; frame <= 1000; ++frame) {
        // 0 to 3 steps a frame, as from 144 fps down to 20 fps.
        gTicks = frame % 4;
        fadeOutMusic();
        steps += gTicks;
        // Ten thousand divided by eight is 1250 steps, after which the volume is exactly 0 and
        // stays there.
        const int expected = steps < 1250 ? 10000 - 8 * steps : 0;
        ASSERT_EQ(gSound->getMusicVolume(), static_cast<std::uint32_t>(expected)) << "frame " << frame;
        if (gEnd && endStep == 0) {
            endStep = steps;
        }
    }
    // 10000 - 8 * 1219 = 248, the first value at 249 or below; with up to three steps a frame,
    // gEnd is first seen between steps 1219 and 1222.
    EXPECT_GE(endStep, 1219) << "the music is inaudible from volume 249 down";
    EXPECT_LE(endStep, 1219 + 3) << "gEnd is set in the frame that gets there";
    gOrder = 12;
    fadeOutMusic();
    EXPECT_TRUE(gEnd) << "and stays ended";
}

// Frame lengths in milliseconds on the millisecond clock, and the steps of
// 1/60 s each frame takes. The first frame, 0 ms after the reset, is one step.
TEST(TickCount, WholeStepsOfTheTimePassedWithTheFractionCarried) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> milliseconds;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {"60 fps on a millisecond clock: one step every frame",
         {0, 16, 17, 17, 16, 17, 17, 16, 17, 17},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"24 fps: 15 steps in 250 ms", {0, 41, 42, 42, 41, 42, 42}, {1, 2, 3, 3, 2, 2, 3}},
        {"144 fps: 3 steps in 48 ms", {0, 6, 7, 7, 7, 7, 7, 7}, {1, 0, 1, 0, 1, 0, 0, 1}},
        {"a stall of two seconds is 120 steps", {0, 16, 2000, 17}, {1, 1, 120, 1}},
        {"a frame of no time is no step", {0, 16, 0, 17}, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        resetDemoState();
        std::vector<int> ticks;
        for (std::uint32_t ms : c.milliseconds) {
            // This converts milliseconds to sixtieths of a second: 16 ms is 0.96 and 17 ms is
            // 1.02, and the 60 fps case expects one step for both. The 24 fps frames after the
            // first add up to 250 ms, which is exactly 15 steps, and their counts add up to 15.
            gFrames = static_cast<float>(ms) / (1000.0f / 60.0f);
            countTicks();
            ticks.push_back(gTicks);
        }
        EXPECT_EQ(ticks, c.ticks) << c.name;
    }
}

}  // namespace
