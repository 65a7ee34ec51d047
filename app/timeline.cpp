#include "timeline.h"

#include "demo_state.h"

namespace {

constexpr unsigned SPECTRUM_VALUES = 512;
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

void readClockAndMusic() {
    gFrames = gSystem->getElapsedFrames();
    gSpectrum = gSound->getMusicSpectrum(SPECTRUM_VALUES);
    gLevel = sumSpectrum(gSpectrum, SPECTRUM_VALUES);
    gOrder = gSound->getMusicOrder();
    gRow = gSound->getMusicRow();
}

void fadeOutMusic() {
    if (gOrder > 10) {
        const int volume = static_cast<int>(gSound->getMusicVolume()) - FADE_STEP;
        gSound->setMusicVolume(volume > 0 ? volume : 0);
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
