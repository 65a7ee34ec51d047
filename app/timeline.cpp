#include "timeline.h"

#include <cmath>

#include "demo_state.h"

namespace {

constexpr unsigned SPECTRUM_VALUES = 512;
// Volume taken off per 1/60 s once the fade has begun.
constexpr int FADE_STEP = 8;
// Below this the music can no longer be heard.
constexpr unsigned AUDIBLE_VOLUME = 250;

struct Transition {
    std::uint32_t order;
    std::int32_t fromStage;
    std::int32_t cubeLayers;  // -2: unchanged
    std::int32_t shot;        // -1: unchanged
};

constexpr std::int32_t UNCHANGED_LAYERS = -2;
constexpr std::int32_t UNCHANGED_SHOT = -1;

constexpr Transition TRANSITIONS[] = {
    {2, -1, UNCHANGED_LAYERS, UNCHANGED_SHOT},
    {3, 0, 0, 1},
    {4, 1, 1, 2},
    {5, 2, 2, 3},
    {6, 3, 3, 4},
    {7, 4, UNCHANGED_LAYERS, 5},
    {8, 5, UNCHANGED_LAYERS, UNCHANGED_SHOT},
    {10, 6, UNCHANGED_LAYERS, UNCHANGED_SHOT},
};

}  // namespace

float sumSpectrum(const float* values, unsigned count) {
    float sum = 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        sum += values[i];
    }
    return sum;
}

// Rounded to the nearest whole step, so that the millisecond clock's 16 and
// 17 ms frames at 60 fps are one step each, every frame.
void countTicks() {
    const float owed = gTickCarry + gFrames;
    const float whole = std::floor(owed + 0.5f);
    gTicks = static_cast<std::int32_t>(whole);
    gTickCarry = owed - whole;
}

void readClockAndMusic() {
    gFrames = gSystem->getElapsedFrames();
    countTicks();
    gSpectrum = gSound->getMusicSpectrum(SPECTRUM_VALUES);
    gLevel = sumSpectrum(gSpectrum, SPECTRUM_VALUES);
    gOrder = gSound->getMusicOrder();
    gRow = gSound->getMusicRow();
}

void fadeOutMusic() {
    if (gOrder > 10) {
        // In 64 bits: a frame after a stall of weeks may owe more steps than
        // an int holds once multiplied.
        const std::int64_t volume =
            static_cast<std::int64_t>(gSound->getMusicVolume()) - std::int64_t{FADE_STEP} * gTicks;
        gSound->setMusicVolume(volume > 0 ? static_cast<int>(volume) : 0);
    }
    if (gSound->getMusicVolume() < AUDIBLE_VOLUME && !gEnd) {
        gEnd = true;
    }
}

void advanceTimeline() {
    for (const Transition& t : TRANSITIONS) {
        if (t.order == gOrder && t.fromStage == gStage) {
            gStage = t.fromStage + 1;
            if (t.cubeLayers != UNCHANGED_LAYERS) {
                gCubeLayers = t.cubeLayers;
            }
            if (t.shot != UNCHANGED_SHOT) {
                gShot = t.shot;
            }
            return;
        }
    }
}
