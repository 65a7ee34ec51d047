// The System object, its run loop and frame clocks, and its message boxes.
#include "system/system.h"

#include <cstdlib>
#include <ctime>

#include "platform/interrupts.h"
#include "platform/platform.h"

namespace Ostrel {

namespace {

// Process-wide: one System at a time, and its clocks outlive none of them.
System* instance = nullptr;
float frameRate = 60.0f;
std::uint32_t lastTime = 0;
float elapsedFrames = 0.0f;
float prevTick = 0.0f;
float curTick = 0.0f;
float frameTime = 0.0f;
float elapsedTime = 0.0f;

platform::DialogButtons dialogButtons(int flags) {
    if (flags & 0x800)
        return platform::DialogButtons::OkCancel;
    if (flags & 0x200)
        return platform::DialogButtons::YesNo;
    if (flags & 0x400)
        return platform::DialogButtons::YesNoCancel;
    return platform::DialogButtons::Ok;
}

platform::DialogIcon dialogIcon(int flags) {
    if (flags & 0x01)
        return platform::DialogIcon::Information;
    if (flags & 0x02)
        return platform::DialogIcon::Question;
    if (flags & (0x04 | 0x08))
        return platform::DialogIcon::Warning;
    if (flags & (0x10 | 0x20 | 0x40))
        return platform::DialogIcon::Error;
    return platform::DialogIcon::None;
}

}  // namespace

System::System(int flags, float rate) {
    if (instance != nullptr) {
        throw -1;
    }
    platform::Os& os = platform::os();
    if ((flags & SYS_HIGH_PRIORITY) && !os.raisePriority()) {
        throw -1;
    }
    if (flags & SYS_JOYSTICKS) {
        takeJoystickStock();
    }
    prevTick = static_cast<float>(os.tickCount());
    frameRate = rate;
    lastTime = os.multimediaTime();
    clearTimers();
    running = false;
    instance = this;
}

System::~System() { instance = nullptr; }

System* System::current() { return instance; }

// An application either supplies the body of this member itself (the demo
// does) or derives from System and overrides it (an effect on the installed
// engine). This empty body is what the second links against; being weak, it
// gives way to the first's definition instead of clashing with it.
__attribute__((weak)) void System::frame() {}

void System::run() {
    running = true;
    // From the first frame on, Ctrl-C and the like end the run between two
    // frames, and the application's own shutdown still runs after it.
    platform::watchInterrupts();
    while (running && platform::interruptSignal() == 0) {
        // Without a window nothing could ever call quit.
        if (tick() < 0) {
            return;
        }
    }
}

int System::tick() {
    platform::Os& os = platform::os();
    if (!os.windowExists()) {
        return -1;
    }
    os.pumpEvents();

    const float t = static_cast<float>(os.tickCount());
    frameTime = t - prevTick;
    curTick = prevTick = t;
    elapsedTime += frameTime;

    // Unsigned difference: right across the wrap of the millisecond counter.
    const std::uint32_t now = os.multimediaTime();
    const std::uint32_t d = now - lastTime;
    lastTime = now;
    const float frames = static_cast<float>(d) / (1000.0f / frameRate);
    elapsedFrames = frames > 0.0f ? frames : 0.0f;

    frame();
    return 0;
}

void System::quit() { running = false; }

float System::getFrameTime() const { return frameTime; }

float System::getElapsedTime() const { return elapsedTime; }

void System::resetElapsedTime() { elapsedTime = 0.0f; }

void System::resetTickBase() { prevTick = curTick = static_cast<float>(platform::os().tickCount()); }

void System::resetFrameBase() { lastTime = platform::os().multimediaTime(); }

float System::getElapsedFrames() const { return elapsedFrames; }

void System::sleep(int milliseconds) {
    platform::os().sleep(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0u);
}

long System::getClock() const { return platform::os().cpuClock(); }

unsigned System::getTicks() const { return platform::os().tickCount(); }

void System::beep() { platform::os().beep(); }

void System::randomize() {
    platform::Os& os = platform::os();
    std::srand((os.tickCount() & 0xFFFF) | (os.multimediaTime() >> 16));
}

int System::messageBox(const std::string& caption, const std::string& text, int flags) {
    platform::Dialog dialog;
    dialog.caption = caption;
    dialog.text = text;
    dialog.buttons = dialogButtons(flags);
    dialog.icon = dialogIcon(flags);
    dialog.systemModal = (flags & MSG_MODAL) != 0;
    if (dialog.systemModal) {
        beep();
    }
    switch (platform::os().showDialog(dialog)) {
    case platform::DialogAnswer::Yes: return MSG_ANSWER_YES;
    case platform::DialogAnswer::No: return MSG_ANSWER_NO;
    case platform::DialogAnswer::Cancel: return MSG_ANSWER_CANCEL;
    case platform::DialogAnswer::Ok:
    case platform::DialogAnswer::NotShown: break;
    }
    return MSG_ANSWER_OK;
}

}  // namespace Ostrel
