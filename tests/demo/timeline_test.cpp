// The music timeline without a screen: the one-way stages, the spectrum sum
// and the fade-out at the end of the music.
#include <gtest/gtest.h>

#include <vector>

#include "demo_state.h"
#include "sound/mixer_layer.h"
#include "timeline.h"

namespace {

struct Step {
    std::uint32_t order;
    std::int32_t stage, cubeLayers, shot;
};

struct TimelineCase {
    const char* name;
    std::vector<Step> steps;  // the state after each frame at that order
};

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

TEST_F(MusicFade, FromOrderElevenEightPerFrameWhateverTheFrameLengthThenSilenceAndTheEnd) {
    gOrder = 11;
    int endFrame = 0;
    for (int frame = 1; frame <= 1300; ++frame) {
        gFrames = static_cast<float>(frame % 7) * 0.75f;
        fadeOutMusic();
        const int expected = frame < 1250 ? 10000 - 8 * frame : 0;
        ASSERT_EQ(gSound->getMusicVolume(), static_cast<std::uint32_t>(expected)) << "frame " << frame;
        if (gEnd && endFrame == 0) {
            endFrame = frame;
        }
    }
    EXPECT_EQ(endFrame, 1219) << "the music is inaudible from volume 249 down";
    gOrder = 12;
    fadeOutMusic();
    EXPECT_TRUE(gEnd) << "and stays ended";
}

}  // namespace
