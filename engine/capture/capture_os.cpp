#include "capture_os.h"

#include <cstdio>

CaptureOs::CaptureOs(VirtualClock& clock, SwapListener& listener) : clock_(clock), listener_(listener) {
    platform::install(this);
}

CaptureOs::~CaptureOs() { platform::install(nullptr); }

std::uint32_t CaptureOs::tickCount() { return clock_.milliseconds(); }

std::uint32_t CaptureOs::multimediaTime() { return clock_.milliseconds(); }

bool CaptureOs::performanceCounter(std::int64_t& value) {
    value = clock_.counter();
    return true;
}

bool CaptureOs::performanceFrequency(std::int64_t& value) {
    value = VirtualClock::COUNTER_FREQUENCY;
    return true;
}

// Time moves with the frames only; a pause would change no picture.
void CaptureOs::sleep(unsigned) {}

long CaptureOs::cpuClock() { return clock_.cpuClock(); }

void CaptureOs::beep() {}

platform::DialogAnswer CaptureOs::showDialog(const platform::Dialog& dialog) {
    // The only three-button box is the start-up question: a window, not the
    // full screen, so that the capture leaves the desktop as it is.
    if (dialog.buttons == platform::DialogButtons::YesNoCancel) {
        return platform::DialogAnswer::No;
    }
    std::fprintf(stderr, "%s: %s\n", dialog.caption.c_str(), dialog.text.c_str());
    if (dialog.icon == platform::DialogIcon::Error) {
        errorReported_ = true;
    }
    switch (dialog.buttons) {
    case platform::DialogButtons::Ok: return platform::DialogAnswer::Ok;
    case platform::DialogButtons::YesNo: return platform::DialogAnswer::No;
    case platform::DialogButtons::OkCancel:
    case platform::DialogButtons::YesNoCancel: break;
    }
    return platform::DialogAnswer::Cancel;
}

void CaptureOs::destroyContext() {
    listener_.contextEnding();
    SdlOs::destroyContext();
}

void CaptureOs::swapBuffers() {
    listener_.frameComplete();
    SdlOs::swapBuffers();
    clock_.advance();
}
