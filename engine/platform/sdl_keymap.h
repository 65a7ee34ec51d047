// Between SDL scancodes and the engine's virtual-key codes.
#pragma once

#include <SDL2/SDL_scancode.h>

namespace platform {

// 0 when the scancode has no virtual key.
int virtualKeyFromScancode(SDL_Scancode scancode);

// The scancodes whose keys make up the virtual key (Shift is either Shift
// key); writes up to two and returns how many.
int scancodesOfVirtualKey(int virtualKey, SDL_Scancode codes[2]);

}  // namespace platform
