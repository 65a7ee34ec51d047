// The run: the music starts and every frame follows it, from the question to
// Escape (or to the end of the closing scene).
#include "run.h"

#include "demo_state.h"
#include "passes.h"
#include "platform/keys.h"
#include "timeline.h"

namespace {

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

void runDemo() {
    gSound->setMusicVolume(10000);
    gSound->update(100);
    gSound->playMusic();
    // The first frame must not count the time spent loading.
    gSystem->resetElapsedTime();
    gSystem->resetTickBase();
    gSystem->resetFrameBase();
    gSystem->run();
    gSound->freeMusic();
}

// The screen is never cleared: every visible scene paints all of it.
void Ostrel::System::frame() {
    if (isKeyDown(platform::KEY_ESCAPE)) {
        quit();
    }
    readClockAndMusic();
    fadeOutMusic();
    advanceTimeline();
    drawFrame();
    gGraphics->presentFrame();
}
