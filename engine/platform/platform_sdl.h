// The OS layer over SDL2 (and POSIX for priority and the CPU clock). Tests
// derive from it to script the clocks or the dialogs and keep the window, the
// context and the events real.
#pragma once

#include <map>

#include "platform/display_guard.h"
#include "platform/platform.h"

struct SDL_Window;
struct SDL_Cursor;
struct _SDL_Joystick;

namespace platform {

class SdlOs : public Os {
public:
    SdlOs() = default;
    ~SdlOs() override;
    SdlOs(const SdlOs&) = delete;
    SdlOs& operator=(const SdlOs&) = delete;

    std::uint32_t tickCount() override;
    std::uint32_t multimediaTime() override;
    bool performanceCounter(std::int64_t& value) override;
    bool performanceFrequency(std::int64_t& value) override;
    void sleep(unsigned milliseconds) override;
    long cpuClock() override;

    bool raisePriority() override;

    void beep() override;
    DialogAnswer showDialog(const Dialog& dialog) override;

    void screenSize(int& width, int& height) override;
    int displayRefresh() override;
    DisplayChange changeDisplayMode(unsigned width, unsigned height, int bitsPerPixel, unsigned refreshRate) override;
    bool restoreDisplayMode() override;

    bool createWindow(const WindowDesc& desc) override;
    bool windowExists() override;
    void showWindow() override;
    void destroyWindow() override;
    bool createContext() override;
    void destroyContext() override;
    PixelFormat contextFormat() override;
    void swapBuffers() override;
    bool setSwapInterval(int interval) override;
    bool platformExtension(const char* name) override;
    bool glExtension(const char* name) override;
    bool glVersionAtLeast(int major, int minor) override;
    void* glProcAddress(const char* name) override;

    bool pollEvent(Event& event) override;
    bool startTimer(int timerId, unsigned periodMs) override;
    void stopTimer(int timerId) override;

    std::uint16_t keyState(int virtualKey) override;
    void enableInput(bool enable) override;

    int showCursor(bool show) override;
    void setCursor(CursorKind kind) override;
    bool setImageCursor(const Icon& image, int hotX, int hotY) override;
    void cursorPos(int& x, int& y) override;
    void setCursorPos(int x, int y) override;

    int joystickSlots() override;
    bool joystickState(int id, JoystickState& state) override;
    bool joystickCaps(int id, JoystickCaps& caps) override;
    bool captureJoystick(int id, unsigned periodMs) override;

    // The window, for code that needs SDL itself (none in the engine proper).
    SDL_Window* window() const { return window_; }

private:
    bool initVideo();
    bool initJoysticks();
    _SDL_Joystick* openJoystick(int id);
    // Shows the cursor and frees the one it replaces; false for null.
    bool replaceCursor(SDL_Cursor* cursor);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool inputEnabled_ = true;
    int cursorCounter_ = 0;
    // The cursor shown now, freed when another replaces it.
    SDL_Cursor* cursor_ = nullptr;
    // The mode changeDisplayMode accepted; a fullscreen window takes it.
    bool modeSet_ = false;
    int modeWidth_ = 0;
    int modeHeight_ = 0;
    int modeRefresh_ = 0;
    std::uint32_t modeFormat_ = 0;
    // Puts the desktop's mode back should the process die while the mode is
    // changed (display_guard.h).
    DisplayGuard displayGuard_;
    // Toggle bit per virtual key, flipped on every press as the original keyboard state does.
    std::uint8_t toggled_[256] = {};
    std::map<int, int> timers_;  // engine timer id -> SDL timer id
    std::map<int, _SDL_Joystick*> joysticks_;
    int capturedJoystick_ = -1;
};

}  // namespace platform
