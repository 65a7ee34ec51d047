// The OS layer as the capture runs the demo: the clocks follow a VirtualClock
// that advances one frame per presented frame; the start-up question is
// answered "No" (a window) without being shown; every other box is printed to
// stderr, and one with the error icon marks the run as failed; nothing waits
// and nothing beeps. Each buffer swap is announced to a listener just before
// it happens, while the back buffer still holds the finished frame, and the
// end of the GL context just before it goes, while it can still be read.
// Installed for its lifetime.
#pragma once

#include "platform/platform_sdl.h"
#include "virtual_clock.h"

class SwapListener {
public:
    virtual ~SwapListener() = default;
    // The frame numbered clock.frame() is complete in the back buffer.
    virtual void frameComplete() = 0;
    // The GL context is about to be destroyed; it is still current.
    virtual void contextEnding() {}
};

class CaptureOs : public platform::SdlOs {
public:
    CaptureOs(VirtualClock& clock, SwapListener& listener);
    ~CaptureOs() override;

    // True once the demo has shown an error box.
    bool errorReported() const { return errorReported_; }

    std::uint32_t tickCount() override;
    std::uint32_t multimediaTime() override;
    bool performanceCounter(std::int64_t& value) override;
    bool performanceFrequency(std::int64_t& value) override;
    void sleep(unsigned milliseconds) override;
    long cpuClock() override;

    void beep() override;
    platform::DialogAnswer showDialog(const platform::Dialog& dialog) override;

    void destroyContext() override;
    void swapBuffers() override;

private:
    VirtualClock& clock_;
    SwapListener& listener_;
    bool errorReported_ = false;
};
