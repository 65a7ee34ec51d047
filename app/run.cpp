// The run: the music starts and every frame follows it, from the question to
// Escape, to the end of the closing scene, or to a few seconds after a song
// that ended before its fade.
#include "run.h"

#include "demo_state.h"
#include "passes.h"
#include "platform/keys.h"
#include "startup.h"
#include "timeline.h"

namespace {

// The music fades out from the order after this one, and the demo's own end
// follows the fade (timeline.cpp, closing_scene.cpp).
constexpr std::uint32_t LAST_ORDER_BEFORE_THE_FADE = 10;
constexpr double DEMO_LENGTH_SECONDS = 199.9;
// How long the last picture stays once a song has ended too early, in frames
// at 60 per second, as gFrames counts them.
constexpr float SILENT_FRAMES_BEFORE_END = 5.0f * 60.0f;

// A song that ends before its fade (a short module, or one that never reaches
// the closing orders) stops the timeline where it ended: the fade never
// comes, nor the demo's own end after it, and the last scene would stay on
// screen in silence until Escape. A few seconds after such a song ends, the
// demo ends by itself instead. A song that ends during the fade leaves the
// order where it was, so the fade and the demo's end follow as usual.
void endSoonAfterAnEarlySilence() {
    if (gOrder > LAST_ORDER_BEFORE_THE_FADE || !gSound->hasMusicEnded()) {
        return;
    }
    if (gSilentFrames >= SILENT_FRAMES_BEFORE_END) {
        gEndedBySilence = true;
        gSystem->quit();
    }
    gSilentFrames += gFrames;
}

// Drawn into the back buffer before the visible scene, which covers them.
void drawOffscreenPasses() {
    if (gOrder <= 9) {
        if (gOrder <= 7) {
            drawCubePass();
        }
        // Only the room's television shows the copy: the opening skips a
        // full-screen read of the frame that nothing would show.
        if (gOrder >= 2) {
            gGraphics->copyScreenToTexture(0, 0, SCREEN_W, SCREEN_H, gScreenTex);
        }
        drawPanelPass();
    }
    drawCaptionPass();
}

void drawVisibleScene() {
    if (gOrder <= 9) {
        drawTvStatic();
    }
    if (gOrder <= 1) {
        drawOpeningScene();
    } else if (gOrder <= 9) {
        drawRoomScene();
    } else {
        drawClosingScene();
    }
}

}  // namespace

void drawFrame() {
    drawOffscreenPasses();
    drawVisibleScene();
}

bool endedAfterTheMusic() { return gEndedBySilence; }

// Measured with the music data/ holds (the frame-rate test keeps it true):
// order 11 begins, the fade takes 1219 steps of 1/60 s, the sky goes dark and
// stays dark for three seconds.
double demoLengthSeconds() { return DEMO_LENGTH_SECONDS; }

void startPlaying() {
    gSound->setMusicVolume(10000);
    gSound->update(100);
    gSound->playMusic();
    // The first frame must not count the time spent loading.
    gSystem->resetElapsedTime();
    gSystem->resetTickBase();
    gSystem->resetFrameBase();
}

void runDemo() {
    startPlaying();
    // Whatever escapes a frame (an engine call refusing its arguments throws
    // its int status; a library may throw its own exceptions) ends the demo
    // as a failed start-up does: a box, the shutdown that gives the desktop
    // its display mode back, and the failure status whatever was thrown -
    // never the runtime's abort, which would skip all of that.
    try {
        gSystem->run();
    } catch (...) {
        endWithError("Can't go on with the demo...", FAILURE_STATUS);
    }
    gSound->freeMusic();
}

// The screen is never cleared: every visible scene paints all of it.
void Ostrel::System::frame() {
    if (isKeyDown(platform::KEY_ESCAPE)) {
        quit();
    }
    readClockAndMusic();
    fadeOutMusic();
    endSoonAfterAnEarlySilence();
    advanceTimeline();
    drawFrame();
    gGraphics->presentFrame();
}
