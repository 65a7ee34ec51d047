#include "startup.h"

#include <cstdlib>

#include "assets.h"
#include "demo_state.h"

namespace {

constexpr int ERROR_FLAGS = Ostrel::MSG_MODAL | Ostrel::MSG_OK | Ostrel::MSG_ERROR;

// Runs one step of the start-up; a failure ends the demo with its message. An
// engine constructor throws its int status; anything else thrown (a library's
// exception, memory running out) is a failure of the same step.
template <typename Step>
void guardStep(const char* message, Step step) {
    try {
        step();
    } catch (int status) {
        // Ending with 0 would report the failure as a success.
        endWithError(message, status != 0 ? status : FAILURE_STATUS);
    } catch (...) {
        endWithError(message, FAILURE_STATUS);
    }
}

void createSystem() {
    try {
        gSystem = new Ostrel::System(Ostrel::SYS_HIGH_PRIORITY, 60.0f);
    } catch (int status) {
        std::exit(status);
    }
}

// Yes: full screen; No: a window; Cancel or closing the box ends the demo.
// A box with three buttons answers OK only when it could not be shown at all
// (no display): nobody chose to stop, so that ends as a failure.
bool askWindowed() {
    const int answer = gSystem->messageBox(gTitle, "\nDo you want to run in fullscreen mode?\n",
                                           Ostrel::MSG_MODAL | Ostrel::MSG_YESNOCANCEL | Ostrel::MSG_QUESTION);
    if (answer == Ostrel::MSG_ANSWER_YES) {
        return false;
    }
    if (answer == Ostrel::MSG_ANSWER_NO) {
        return true;
    }
    shutDown();
    std::exit(answer == Ostrel::MSG_ANSWER_CANCEL ? 0 : FAILURE_STATUS);
}

void createGraphics(bool windowed) {
    const unsigned flags = windowed ? GFX_NICEST | GFX_VSYNC | GFX_POPUP | GFX_CENTERED : GFX_NICEST | GFX_VSYNC;
    guardStep("Can't create Graphics module...",
              [&] { gGraphics = new Graphics(gTitle, 100, 1024, 768, 32, 60, 16, 0, 0, windowed, flags); });
}

void createSound() {
    guardStep("Can't create Sound module...", [] { gSound = new Sound(44100, false); });
}

void createPhysics() {
    guardStep("Can't create Physics module...", [] {
        gPhysics = new Physics(Vector3(-500.0f, -500.0f, -500.0f), Vector3(500.0f, 500.0f, 500.0f), PHYS_EXACT);
    });
}

void loadEverything() { guardStep("Can't load data...", loadData); }

}  // namespace

void endWithError(const char* message, int status) {
    gSystem->messageBox("Error!", message, ERROR_FLAGS);
    shutDown();
    std::exit(status);
}

void setInitialRenderState() {
    gGraphics->enableDepthTest(false);
    gGraphics->setDepthMask(false);
    gGraphics->enableDither(false);
    gGraphics->enableTexturing(true);
    gGraphics->finish();
}

void startUp() {
    prepareData();
    createSystem();
    gSystem->randomize();
    const bool windowed = askWindowed();
    createGraphics(windowed);
    gGraphics->showCursor(false);
    if (!windowed) {
        // Gives the display time to settle into the new mode.
        gSystem->sleep(3000);
    }
    createSound();
    createPhysics();
    loadEverything();
    setInitialRenderState();
}

void shutDown() {
    destroyAssets();
    destroyOwned(gPhysics);
    destroyOwned(gSound);
    destroyOwned(gGraphics);
    destroyOwned(gSystem);
}
