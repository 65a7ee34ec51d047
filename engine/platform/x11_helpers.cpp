/*
 * Talks to X11 directly: it rings the bell over a connection of its own, and it reads the GLX
 * extensions of the display that backs an SDL window.
 */
#include "platform/x11_helpers.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace platform {

void ringBell() {
    // A connection is opened and closed on each call, so the bell needs no window.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    XBell(display, 0);
    XFlush(display);
    XCloseDisplay(display);
}

const char* glxExtensions(SDL_Window* window) {
    if (window == nullptr) {
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Under any other video backend there is no X display to query.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    Display* display = info.info.x11.display;
    return glXQueryExtensionsString(display, DefaultScreen(display));
}

}  // namespace platform
