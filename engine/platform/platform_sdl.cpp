// The OS layer over SDL2. Windows-flavoured semantics the engine relies on are
// reproduced here: a counted cursor, per-key toggle bits, timer ticks that
// arrive through the window's event queue, axes on 0..65535.
#include "platform/platform_sdl.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>

#include "platform/keys.h"
#include "platform/sdl_keymap.h"
#include "platform/x11_helpers.h"

namespace platform {

namespace {

// Timer ticks are posted from SDL's timer thread as this event type and
// dispatched with everything else on the thread that pumps the window.
Uint32 timerEventType() {
    // SDL is asked for the id once, on the first call from any thread, the timer thread included;
    // a local static's first initialisation is thread-safe in C++, so every tick and every check
    // in pollEvent sees the same type.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Runs on SDL's timer thread, not the window's. It only queues an event carrying the engine's
// timer id, passed through param, and returns the same interval, which keeps the timer repeating
// at its period until SDL_RemoveTimer.
Uint32 postTimerTick(Uint32 interval, void* param) {
    SDL_Event event{};
    event.type = timerEventType();
    event.user.code = static_cast<Sint32>(reinterpret_cast<std::intptr_t>(param));
    SDL_PushEvent(&event);
    return interval;
}

// A missing extension or version string reads as not found rather than reaching strstr.
bool contains(const char* haystack, const char* needle) {
    return haystack != nullptr && needle != nullptr && std::strstr(haystack, needle) != nullptr;
}

// A mode can show the requested colour depth: 32 bits is 24 of colour plus
// padding or alpha, 16 bits is 15 or 16.
bool depthFits(Uint32 format, int bitsPerPixel) {
    // Example: an RGB888 mode reports 24 bits and serves a 32-bit request; RGB565 (16) and RGB555
    // (15) serve a 16-bit request. Any bitsPerPixel other than 32 is treated as the 16-bit case.
    const int bits = SDL_BITSPERPIXEL(format);
    return bitsPerPixel == 32 ? bits >= 24 : (bits == 15 || bits == 16);
}

SDL_SystemCursor sdlCursor(CursorKind kind) {
    switch (kind) {
    case CursorKind::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case CursorKind::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorKind::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorKind::Crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorKind::WaitArrow: return SDL_SYSTEM_CURSOR_WAITARROW;
    case CursorKind::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorKind::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorKind::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorKind::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorKind::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorKind::No: return SDL_SYSTEM_CURSOR_NO;
    case CursorKind::Hand: return SDL_SYSTEM_CURSOR_HAND;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// SDL axes are -32768..32767; the engine expects the unsigned range.
std::uint32_t unsignedAxis(Sint16 value) { return static_cast<std::uint32_t>(static_cast<int>(value) + 32768); }

}  // namespace

// The context goes before the window because destroyContext releases it against window_; SDL_Quit
// comes last. The member displayGuard_ is destroyed after this body: if it was never dismissed,
// closing its socket makes the guard restore the desktop.
SdlOs::~SdlOs() {
    destroyContext();
    destroyWindow();
    for (auto& [id, joystick] : joysticks_) {
        SDL_JoystickClose(joystick);
    }
    if (cursor_ != nullptr) {
        SDL_FreeCursor(cursor_);
    }
    SDL_Quit();
}

// ---- clocks ----

std::uint32_t SdlOs::tickCount() { return static_cast<std::uint32_t>(SDL_GetTicks64()); }

// The same millisecond clock as tickCount; truncating the 64-bit count gives the 32-bit wrap after
// 2^32 ms, about 49.7 days.
std::uint32_t SdlOs::multimediaTime() { return static_cast<std::uint32_t>(SDL_GetTicks64()); }

bool SdlOs::performanceCounter(std::int64_t& value) {
    value = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return true;
}

bool SdlOs::performanceFrequency(std::int64_t& value) {
    value = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return value > 0;
}

void SdlOs::sleep(unsigned milliseconds) { SDL_Delay(milliseconds); }

long SdlOs::cpuClock() { return static_cast<long>(std::clock()); }

// ---- priority ----

bool SdlOs::raisePriority() {
    // On Linux the nice value belongs to the calling thread, which is the
    // process's main thread here: one call covers both.
    errno = 0;
    // Nice -5 is the step above normal. An unprivileged user gets EACCES or EPERM, which counts as
    // success; errno was cleared first so that only this call's error is tested.
    if (setpriority(PRIO_PROCESS, 0, -5) == 0) {
        return true;
    }
    return errno == EACCES || errno == EPERM;
}

// ---- dialogs ----

void SdlOs::beep() { ringBell(); }

// Each button's id is the DialogAnswer value it stands for, so the id SDL hands back converts
// straight to the answer. Example: Yes carries id 2 and No id 3, following the enum's order.
DialogAnswer SdlOs::showDialog(const Dialog& dialog) {
    // Enter picks the first button; Escape picks Cancel, or OK when OK stands alone.
    const int ret = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const int esc = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const int ok = static_cast<int>(DialogAnswer::Ok);
    const int cancel = static_cast<int>(DialogAnswer::Cancel);
    const int yes = static_cast<int>(DialogAnswer::Yes);
    const int no = static_cast<int>(DialogAnswer::No);
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    switch (dialog.buttons) {
    case DialogButtons::Ok: buttons[count++] = {static_cast<Uint32>(ret | esc), ok, "OK"}; break;
    case DialogButtons::OkCancel:
        buttons[count++] = {static_cast<Uint32>(ret), ok, "OK"};
        buttons[count++] = {static_cast<Uint32>(esc), cancel, "Cancel"};
        break;
    case DialogButtons::YesNo:
        buttons[count++] = {static_cast<Uint32>(ret), yes, "Yes"};
        buttons[count++] = {0, no, "No"};
        break;
    case DialogButtons::YesNoCancel:
        buttons[count++] = {static_cast<Uint32>(ret), yes, "Yes"};
        buttons[count++] = {0, no, "No"};
        buttons[count++] = {static_cast<Uint32>(esc), cancel, "Cancel"};
        break;
    }
    // Left to right keeps the array's order, so the Enter default is the leftmost button. Question
    // has no icon of its own in SDL and shares the information one.
    Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    switch (dialog.icon) {
    case DialogIcon::Error: flags |= SDL_MESSAGEBOX_ERROR; break;
    case DialogIcon::Warning: flags |= SDL_MESSAGEBOX_WARNING; break;
    case DialogIcon::Information:
    case DialogIcon::Question: flags |= SDL_MESSAGEBOX_INFORMATION; break;
    case DialogIcon::None: break;
    }
    const SDL_MessageBoxData data{flags, nullptr, dialog.caption.c_str(), dialog.text.c_str(), count, buttons, nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        // Without a display the message would be lost: it goes to the
        // console instead, and nobody has answered.
        std::fprintf(stderr, "%s: %s\n(message box not shown: %s)\n", dialog.caption.c_str(), dialog.text.c_str(),
                     SDL_GetError());
        return DialogAnswer::NotShown;
    }
    // Closing the box from its frame counts as Cancel.
    if (answer < 0) {
        return DialogAnswer::Cancel;
    }
    return static_cast<DialogAnswer>(answer);
}

// ---- display ----

bool SdlOs::initVideo() {
    // Video, timers and events start lazily, on first use by any method that needs them, and only
    // once.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // SDL would turn SIGINT and SIGTERM into a quit request, which the window
    // ignores: a kill from the terminal must still end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Timers come up with video because startTimer uses SDL_AddTimer, and events because the ticks
    // travel through the event queue.
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
}

void SdlOs::screenSize(int& width, int& height) {
    SDL_DisplayMode mode{};
    // Display 0's desktop mode, not the mode a full-screen window holds; 0 x 0 when video cannot
    // start or the query fails.
    if (!initVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        width = height = 0;
        return;
    }
    width = mode.w;
    height = mode.h;
}

int SdlOs::displayRefresh() {
    SDL_DisplayMode mode{};
    if (!initVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

// Nothing on screen changes here: the matching mode is checked and remembered, and createWindow
// hands it to a full-screen window. Example: 1024, 768, 32, 60 accepts a 1024 x 768 RGB888 mode at
// 60 Hz, or at 0 Hz; the first match in SDL's list wins.
DisplayChange SdlOs::changeDisplayMode(unsigned width, unsigned height, int bitsPerPixel, unsigned refreshRate) {
    if (bitsPerPixel != 16 && bitsPerPixel != 32) {
        return DisplayChange::BadParam;
    }
    if (!initVideo()) {
        return DisplayChange::Failed;
    }
    // SDL quietly substitutes another mode when none matches, so the match is
    // made here. A display that reports no refresh rate takes any.
    const int modes = SDL_GetNumDisplayModes(0);
    if (modes < 1) {
        return DisplayChange::Failed;
    }
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            continue;
        }
        const bool sizeFits = static_cast<unsigned>(mode.w) == width && static_cast<unsigned>(mode.h) == height;
        const bool refreshFits =
            refreshRate == 0 || mode.refresh_rate == 0 || static_cast<unsigned>(mode.refresh_rate) == refreshRate;
        if (sizeFits && refreshFits && depthFits(mode.format, bitsPerPixel)) {
            // Before anything changes: whatever ends the process from here
            // on, the desktop gets its mode back.
            if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
                // The guard works through X11 and RandR only, so under any other driver the mode
                // goes ahead unguarded. start's result is ignored for the same reason, and start
                // returns at once when a guard already runs.
                displayGuard_.start(nullptr);
            }
            modeSet_ = true;
            modeWidth_ = mode.w;
            modeHeight_ = mode.h;
            modeRefresh_ = mode.refresh_rate;
            modeFormat_ = mode.format;
            return DisplayChange::Ok;
        }
    }
    return DisplayChange::BadMode;
}

// modeSet_ is cleared first so that a window created later does not take the old mode, whatever
// happens below.
bool SdlOs::restoreDisplayMode() {
    // The desktop mode comes back when the full-screen window leaves full
    // screen or is destroyed.
    modeSet_ = false;
    if (window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 &&
        SDL_SetWindowFullscreen(window_, 0) != 0) {
        // The guard stays: it puts the mode back when the process ends.
        return false;
    }
    // Also reached with no window or one not in full screen: the desktop already has its mode, so
    // the guard is sent away; dismiss does nothing when no guard runs.
    displayGuard_.dismiss();
    return true;
}

// ---- window and context ----

bool SdlOs::createWindow(const WindowDesc& desc) {
    // One window at a time; a second call fails and leaves the first alone.
    if (window_ != nullptr || !initVideo()) {
        return false;
    }
    const bool deep = desc.format.colorBits == 32;
    // The attributes must be set before SDL_CreateWindow, which picks the visual from them;
    // resetting first drops whatever an earlier window asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, deep ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, desc.format.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, desc.format.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, desc.format.samples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (desc.popup || desc.fullscreen) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (desc.topmost) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    if (desc.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    // Full screen pins the window to 0,0; otherwise SDL picks the place when useDefaultPosition is
    // set, and desc.x is taken as given.
    const int x = desc.fullscreen ? 0 : desc.useDefaultPosition ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : desc.x;
    const int y = desc.fullscreen ? 0 : desc.useDefaultPosition ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : desc.y;
    const int w = static_cast<int>(desc.width);
    const int h = static_cast<int>(desc.height);
    window_ = SDL_CreateWindow(desc.title.c_str(), x, y, w, h, flags);
    // The retry is tried only when multisampling was asked for, and differs from the first attempt
    // only in dropping those two attributes.
    if (window_ == nullptr && desc.format.samples > 0) {
        // Without a multisample visual the window still opens; the caller
        // checks the capability and reports its absence itself.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(desc.title.c_str(), x, y, w, h, flags);
    }
    if (window_ == nullptr) {
        return false;
    }
    // The demo runs unattended for minutes: no screen saver or power-down
    // while its window exists, whatever the environment asks of SDL.
    SDL_DisableScreenSaver();
    // The mode remembered by changeDisplayMode becomes the full-screen window's display mode;
    // without a recorded mode this step is skipped.
    if (desc.fullscreen && modeSet_) {
        SDL_DisplayMode mode{modeFormat_, modeWidth_, modeHeight_, modeRefresh_, nullptr};
        SDL_SetWindowDisplayMode(window_, &mode);
    }
    // loadIcon gives null for iconId 0 and any unknown id, so no icon is set. The surface wraps
    // the icon's pixels (const_cast only because SDL's parameter is non-const) and is freed right
    // after the call.
    if (const Icon* icon = loadIcon(desc.iconId)) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->argb), icon->width, icon->height, 32,
                                               icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface != nullptr) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }
    // Set only on success; destroyWindow clears it again, so pumpEvents dispatches only while a
    // window exists.
    procedure = desc.procedure;
    return true;
}

bool SdlOs::windowExists() { return window_ != nullptr; }

void SdlOs::showWindow() {
    if (window_ == nullptr) {
        return;
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

// Timers are removed first so that no new tick is queued; SDL_PumpEvents then brings in what the
// system still holds, so the flush empties everything.
void SdlOs::destroyWindow() {
    if (window_ == nullptr) {
        return;
    }
    for (auto& [id, sdlId] : timers_) {
        SDL_RemoveTimer(sdlId);
    }
    timers_.clear();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    procedure = nullptr;
    // Ticks and keys posted for the old window must not reach the next one.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Needs a window and makes at most one context. It is made current at once; if that fails it is
// deleted again and context_ stays null.
bool SdlOs::createContext() {
    if (window_ == nullptr || context_ != nullptr) {
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        destroyContext();
        return false;
    }
    return true;
}

void SdlOs::destroyContext() {
    if (context_ == nullptr) {
        return;
    }
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

// Reads back what the current context really got. Example: a 5-6-5 visual gives colorBits 5 + 6 +
// 5 + 0 = 16. A sample count without a multisample buffer is reported as 0.
PixelFormat SdlOs::contextFormat() {
    PixelFormat format;
    int r = 0, g = 0, b = 0, a = 0, buffers = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &format.depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &format.stencilBits);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &format.samples);
    format.colorBits = r + g + b + a;
    if (buffers == 0) {
        format.samples = 0;
    }
    return format;
}

void SdlOs::swapBuffers() {
    if (window_ != nullptr) {
        SDL_GL_SwapWindow(window_);
    }
}

bool SdlOs::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

// The engine asks by WGL names, translated here to their GLX counterparts. Example:
// WGL_EXT_swap_control is present when any of the EXT, MESA or SGI swap-control extensions is.
// Other names are looked up as given.
bool SdlOs::platformExtension(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const char* glx = glxExtensions(window_);
    if (std::strcmp(name, "WGL_EXT_swap_control") == 0) {
        return contains(glx, "GLX_EXT_swap_control") || contains(glx, "GLX_MESA_swap_control") ||
               contains(glx, "GLX_SGI_swap_control");
    }
    if (std::strcmp(name, "WGL_ARB_multisample") == 0) {
        return contains(glx, "GLX_ARB_multisample");
    }
    return contains(glx, name);
}

bool SdlOs::glExtension(const char* name) {
    if (context_ == nullptr) {
        return false;
    }
    // A plain substring test: asking for GL_ARB_texture is satisfied by GL_ARB_texture_cube_map
    // too.
    return contains(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

bool SdlOs::glVersionAtLeast(int major, int minor) {
    if (context_ == nullptr) {
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0, haveMinor = 0;
    // Reads the leading major.minor. Example: "2.1.0" followed by vendor text gives 2 and 1, so
    // (1, 5) and (2, 1) pass and (3, 0) fails; a string not starting with two numbers fails.
    if (version == nullptr || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) {
        return false;
    }
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

void* SdlOs::glProcAddress(const char* name) { return context_ != nullptr ? SDL_GL_GetProcAddress(name) : nullptr; }

// ---- events and timers ----

bool SdlOs::pollEvent(Event& event) {
    // Drains SDL's queue until an event the engine knows turns up and returns it; everything else,
    // including key events while input is disabled and keys without a virtual code, is consumed
    // and dropped.
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // Tested before the switch because the registered type is known only at run time and
        // cannot be a case label.
        if (e.type == timerEventType()) {
            event = Event{};
            event.type = EventType::Timer;
            event.timerId = e.user.code;
            return true;
        }
        switch (e.type) {
        case SDL_QUIT:
            event = Event{};
            event.type = EventType::CloseRequest;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                event = Event{};
                event.type = EventType::Resize;
                event.width = e.window.data1;
                event.height = e.window.data2;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                event = Event{};
                event.type = EventType::CloseRequest;
                return true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!inputEnabled_) {
                break;
            }
            const int key = virtualKeyFromScancode(e.key.keysym.scancode);
            if (key == 0) {
                break;
            }
            // Only a fresh press flips the bit, not auto-repeat. Example: two separate presses
            // leave the bit where it began, however long each key was held.
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                toggled_[key] ^= 1;
            }
            event = Event{};
            event.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
            event.key = key;
            return true;
        }
        default: break;
        }
    }
    return false;
}

// Timers need the window because destroyWindow is what removes them. Starting a running id
// replaces it, so each id has at most one SDL timer.
bool SdlOs::startTimer(int timerId, unsigned periodMs) {
    if (window_ == nullptr) {
        return false;
    }
    stopTimer(timerId);
    const SDL_TimerID id =
        SDL_AddTimer(periodMs, postTimerTick, reinterpret_cast<void*>(static_cast<std::intptr_t>(timerId)));
    if (id == 0) {
        return false;
    }
    timers_[timerId] = id;
    return true;
}

// An unknown id does nothing; ticks already queued are not withdrawn and still arrive.
void SdlOs::stopTimer(int timerId) {
    const auto it = timers_.find(timerId);
    if (it != timers_.end()) {
        SDL_RemoveTimer(it->second);
        timers_.erase(it);
    }
}

// ---- keyboard ----

std::uint16_t SdlOs::keyState(int virtualKey) {
    // Outside 0..255 the code is no virtual key. The video check does not start SDL: without it
    // there is no keyboard state, and the answer is 0.
    if (virtualKey < 0 || virtualKey > 255 || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return 0;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    SDL_Scancode codes[2];
    // The virtual key may stand for more than one physical key; it is down when any of them is,
    // and a code beyond the state array counts as up.
    const int n = scancodesOfVirtualKey(virtualKey, codes);
    bool down = false;
    for (int i = 0; i < n; ++i) {
        down = down || (codes[i] < count && keys[codes[i]] != 0);
    }
    // The lock keys take their toggle from the keyboard's own lock state.
    const SDL_Keymod mods = SDL_GetModState();
    bool toggle = toggled_[virtualKey] != 0;
    if (virtualKey == KEY_CAPITAL) {
        toggle = (mods & KMOD_CAPS) != 0;
    } else if (virtualKey == KEY_NUMLOCK) {
        toggle = (mods & KMOD_NUM) != 0;
    } else if (virtualKey == KEY_SCROLL) {
        toggle = (mods & KMOD_SCROLL) != 0;
    }
    // Example: Caps Lock held while locked gives 0x8001; a key never pressed gives 0.
    return static_cast<std::uint16_t>((down ? 0x8000 : 0) | (toggle ? 1 : 0));
}

void SdlOs::enableInput(bool enable) { inputEnabled_ = enable; }

// ---- cursor ----

int SdlOs::showCursor(bool show) {
    // The counter moves even when video cannot start. Example: from 0, hide gives -1 and a second
    // hide -2, after which two shows are needed before the cursor appears.
    cursorCounter_ += show ? 1 : -1;
    if (initVideo()) {
        SDL_ShowCursor(cursorCounter_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return cursorCounter_;
}

void SdlOs::setCursor(CursorKind kind) {
    if (!initVideo()) {
        return;
    }
    // The new system cursor goes to replaceCursor, which owns it from then on; if it cannot be
    // made, the current cursor stays.
    replaceCursor(SDL_CreateSystemCursor(sdlCursor(kind)));
}

bool SdlOs::setImageCursor(const Icon& image, int hotX, int hotY) {
    if (!initVideo()) {
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.argb), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return false;
    }
    // The surface only wraps image.argb and is freed once the cursor has been made from it.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return replaceCursor(cursor);
}

// Takes ownership of cursor. The new one is made active before the old is freed, so SDL never
// shows a freed cursor; a null cursor changes nothing and reports false.
bool SdlOs::replaceCursor(SDL_Cursor* cursor) {
    if (cursor == nullptr) {
        return false;
    }
    SDL_SetCursor(cursor);
    if (cursor_ != nullptr) {
        SDL_FreeCursor(cursor_);
    }
    cursor_ = cursor;
    return true;
}

void SdlOs::cursorPos(int& x, int& y) {
    x = y = 0;
    if (initVideo()) {
        SDL_GetGlobalMouseState(&x, &y);
    }
}

void SdlOs::setCursorPos(int x, int y) {
    if (initVideo()) {
        SDL_WarpMouseGlobal(x, y);
    }
}

// ---- joysticks ----

bool SdlOs::initJoysticks() { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }

// Each device index is opened once and cached until the destructor closes it. Indices outside what
// SDL currently reports give null.
_SDL_Joystick* SdlOs::openJoystick(int id) {
    if (id < 0 || !initJoysticks() || id >= SDL_NumJoysticks()) {
        return nullptr;
    }
    const auto it = joysticks_.find(id);
    if (it != joysticks_.end()) {
        return it->second;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(id);
    if (joystick != nullptr) {
        joysticks_[id] = joystick;
    }
    return joystick;
}

int SdlOs::joystickSlots() { return initJoysticks() ? SDL_NumJoysticks() : 0; }

bool SdlOs::joystickState(int id, JoystickState& state) {
    state = JoystickState{};
    SDL_Joystick* joystick = openJoystick(id);
    if (joystick == nullptr) {
        return false;
    }
    // Refreshes the state so the reads below are current even when no joystick events are pumped.
    SDL_JoystickUpdate();
    const int axes = SDL_JoystickNumAxes(joystick);
    for (int i = 0; i < 6; ++i) {
        // Missing axes read 32767. Example of the mapping: SDL -32768 gives 0, 0 gives 32768,
        // 32767 gives 65535.
        state.axes[i] = i < axes ? unsignedAxis(SDL_JoystickGetAxis(joystick, i)) : 32767;
    }
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < buttons && i < 32; ++i) {
        if (SDL_JoystickGetButton(joystick, i) != 0) {
            state.buttons |= 1u << i;
            ++state.buttonCount;
        }
    }
    return true;
}

bool SdlOs::joystickCaps(int id, JoystickCaps& caps) {
    caps = JoystickCaps{};
    if (openJoystick(id) == nullptr) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        // Every axis gets the 0..65535 range that unsignedAxis produces, present on the device or
        // not.
        caps.axisMax[i] = 65535;
    }
    return true;
}

bool SdlOs::captureJoystick(int id, unsigned periodMs) {
    (void)periodMs;  // SDL reports joystick changes as they happen
    // Only records the id, since SDL needs no polling period. Capturing the id already captured
    // fails, as does any call without a window or with an id that cannot be opened.
    if (window_ == nullptr || capturedJoystick_ == id || openJoystick(id) == nullptr) {
        return false;
    }
    capturedJoystick_ = id;
    return true;
}

}  // namespace platform
