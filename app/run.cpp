// Until the music timeline exists, each frame only presents itself and
// watches for Escape.
#include "run.h"

#include "demo_state.h"
#include "platform/keys.h"

void runDemo() {
    gSystem->resetElapsedTime();
    gSystem->resetTickBase();
    gSystem->resetFrameBase();
    gSystem->run();
}

void Ostrel::System::frame() {
    if (isKeyDown(platform::KEY_ESCAPE)) {
        quit();
    }
    gGraphics->presentFrame();
}
