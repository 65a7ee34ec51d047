// The two things the OS layer needs from X11 directly, kept out of the SDL
// implementation because Xlib's macros collide with ordinary names.
#pragma once

struct SDL_Window;

namespace platform {

// Rings the display's bell; nothing when there is no display.
void ringBell();

// The GLX extension string of the window's screen, or null.
const char* glxExtensions(SDL_Window* window);

}  // namespace platform
