// The OS layer: everything the engine asks of the operating system, in the
// engine's own words. The engine reaches it through platform::os(); the default
// implementation is SdlOs (platform_sdl.h). Tests install a subclass that
// scripts the clocks or the dialog answers and keeps the rest real.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// ---- dialogs ----

enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class DialogIcon { None, Information, Question, Warning, Error };
// NotShown: the box could not be put on screen (no display); its text went to
// the console instead.
enum class DialogAnswer { Ok, Cancel, Yes, No, NotShown };

struct Dialog {
    std::string caption;
    std::string text;
    DialogButtons buttons = DialogButtons::Ok;
    DialogIcon icon = DialogIcon::None;
    bool systemModal = false;
};

// ---- display and window ----

// Outcome of a display-mode change, with the reasons the engine reports.
enum class DisplayChange { Ok, BadFlags, BadMode, BadParam, NotUpdated, Failed };

struct PixelFormat {
    int colorBits = 32;  // 32: 8 bits each of red, green, blue and alpha; 16: 5-6-5
    int depthBits = 16;
    int stencilBits = 0;
    int samples = 0;
};

enum class EventType { Resize, CloseRequest, Timer, KeyDown, KeyUp };

struct Event {
    EventType type = EventType::Resize;
    int width = 0;    // Resize
    int height = 0;   // Resize
    int timerId = 0;  // Timer
    int key = 0;      // KeyDown, KeyUp: virtual-key code (keys.h)
};

// Receives every event of the window, on the thread that pumps them.
using WindowProcedure = void (*)(const Event& event);

// The built-in icons, by resource id.
constexpr int APPLICATION_ICON = 100;

struct Icon {
    int width;
    int height;
    const std::uint32_t* argb;  // width * height pixels, rows top down
};

struct WindowDesc {
    std::string title;
    int iconId = 0;  // 0 = no icon
    int x = 0;       // ignored unless centered or fullscreen is false and useDefaultPosition is false
    int y = 0;
    bool useDefaultPosition = false;
    unsigned width = 0;  // outer size: no border adjustment is made
    unsigned height = 0;
    bool popup = true;        // borderless; false: a normal decorated window
    bool fullscreen = false;  // takes the mode set by changeDisplayMode
    bool topmost = true;
    PixelFormat format;
    WindowProcedure procedure = nullptr;
};

// ---- cursor ----

enum class CursorKind {
    Arrow,
    IBeam,
    Wait,
    Crosshair,
    WaitArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hand
};

// ---- joysticks ----

struct JoystickState {
    std::uint32_t axes[6] = {};     // X, Y, Z, R, U, V on 0..65535
    std::uint32_t buttons = 0;      // bit i = button i + 1
    std::uint32_t buttonCount = 0;  // buttons pressed
};

struct JoystickCaps {
    std::uint32_t axisMin[6] = {};
    std::uint32_t axisMax[6] = {};
};

// ---- the interface ----

class Os {
public:
    virtual ~Os() = default;

    // Clocks. tickCount and multimediaTime are milliseconds that wrap at 2^32.
    virtual std::uint32_t tickCount() = 0;
    virtual std::uint32_t multimediaTime() = 0;
    // False when no high-resolution counter exists.
    virtual bool performanceCounter(std::int64_t& value) = 0;
    virtual bool performanceFrequency(std::int64_t& value) = 0;
    virtual void sleep(unsigned milliseconds) = 0;
    virtual long cpuClock() = 0;

    // Process and thread priority, raised a step above normal. Best effort for
    // an unprivileged user: a refusal for lack of privilege counts as success.
    virtual bool raisePriority() = 0;

    // Dialogs. showDialog blocks until answered; closing the box is Cancel.
    virtual void beep() = 0;
    virtual DialogAnswer showDialog(const Dialog& dialog) = 0;

    // Display.
    virtual void screenSize(int& width, int& height) = 0;
    virtual int displayRefresh() = 0;  // Hz, 0 when the display does not say
    virtual DisplayChange changeDisplayMode(unsigned width, unsigned height, int bitsPerPixel,
                                            unsigned refreshRate) = 0;
    virtual bool restoreDisplayMode() = 0;

    // The one window and its OpenGL context.
    virtual bool createWindow(const WindowDesc& desc) = 0;
    virtual bool windowExists() = 0;
    virtual void showWindow() = 0;  // show, raise and focus
    virtual void destroyWindow() = 0;
    virtual bool createContext() = 0;  // with the window's pixel format, made current
    virtual void destroyContext() = 0;
    virtual PixelFormat contextFormat() = 0;  // what the context really got
    virtual void swapBuffers() = 0;
    virtual bool setSwapInterval(int interval) = 0;
    // Platform (not GL) capabilities by the names the engine tests for:
    // "WGL_EXT_swap_control" and "WGL_ARB_multisample".
    virtual bool platformExtension(const char* name) = 0;
    // Plain substring test on the current context's GL_EXTENSIONS string.
    virtual bool glExtension(const char* name) = 0;
    // True when the current context's GL version is at least major.minor.
    virtual bool glVersionAtLeast(int major, int minor) = 0;
    // Entry point of the current context; may be non-null for functions the
    // driver does not have, so decide availability with the two tests above.
    virtual void* glProcAddress(const char* name) = 0;

    // Events of the window: resize, close request, timer ticks, keys.
    // Returns false when none is pending.
    virtual bool pollEvent(Event& event) = 0;
    // Hands every pending event to the window's procedure.
    void pumpEvents();
    // Posts a Timer event with this id every period, until stopped.
    virtual bool startTimer(int timerId, unsigned periodMs) = 0;
    virtual void stopTimer(int timerId) = 0;

    // Keyboard, by virtual-key code (keys.h). keyState: bit 15 = down,
    // bit 0 = toggled (flips on every press).
    virtual std::uint16_t keyState(int virtualKey) = 0;
    virtual void enableInput(bool enable) = 0;

    // Mouse cursor. showCursor moves the display counter up or down by one and
    // returns it; the cursor is visible while the counter is 0 or more.
    virtual int showCursor(bool show) = 0;
    virtual void setCursor(CursorKind kind) = 0;
    // A cursor drawn from one of the built-in images (loadIcon), with its hot
    // spot at (hotX, hotY) from the image's top left; false if it cannot be made.
    virtual bool setImageCursor(const Icon& image, int hotX, int hotY) = 0;
    virtual void cursorPos(int& x, int& y) = 0;  // screen coordinates
    virtual void setCursorPos(int x, int y) = 0;

    // Joysticks, by id 0 .. joystickSlots() - 1.
    virtual int joystickSlots() = 0;
    virtual bool joystickState(int id, JoystickState& state) = 0;
    virtual bool joystickCaps(int id, JoystickCaps& caps) = 0;
    virtual bool captureJoystick(int id, unsigned periodMs) = 0;

    // Built-in images (icons, and the cursors made from them); null for an
    // unknown id.
    virtual const Icon* loadIcon(int iconId);

protected:
    WindowProcedure procedure = nullptr;
};

// The OS layer in use: the SDL implementation unless one was installed.
Os& os();
// Installs a replacement (tests); null goes back to the SDL implementation.
void install(Os* replacement);

}  // namespace platform
