/*
 * Translates between SDL scancodes and the engine's virtual-key codes. Letters, digits, keypad
 * digits and F1 to F12 sit in unbroken SDL scancode runs and are mapped by offset; every other key
 * is looked up in KEYS. The reverse mapping runs each scancode through the forward one, except the
 * generic modifiers, which SIDED splits into their left and right keys.
 */
#include "platform/sdl_keymap.h"

#include "platform/keys.h"

namespace platform {

namespace {

struct KeyPair {
    int key;
    SDL_Scancode scancode;
};

// Keys that are not letters, digits, keypad digits or function keys.
constexpr KeyPair KEYS[] = {
    {KEY_BACK, SDL_SCANCODE_BACKSPACE},
    {KEY_TAB, SDL_SCANCODE_TAB},
    {KEY_RETURN, SDL_SCANCODE_RETURN},
    {KEY_RETURN, SDL_SCANCODE_KP_ENTER},
    {KEY_PAUSE, SDL_SCANCODE_PAUSE},
    {KEY_CAPITAL, SDL_SCANCODE_CAPSLOCK},
    {KEY_ESCAPE, SDL_SCANCODE_ESCAPE},
    {KEY_SPACE, SDL_SCANCODE_SPACE},
    {KEY_PRIOR, SDL_SCANCODE_PAGEUP},
    {KEY_NEXT, SDL_SCANCODE_PAGEDOWN},
    {KEY_END, SDL_SCANCODE_END},
    {KEY_HOME, SDL_SCANCODE_HOME},
    {KEY_LEFT, SDL_SCANCODE_LEFT},
    {KEY_UP, SDL_SCANCODE_UP},
    {KEY_RIGHT, SDL_SCANCODE_RIGHT},
    {KEY_DOWN, SDL_SCANCODE_DOWN},
    {KEY_INSERT, SDL_SCANCODE_INSERT},
    {KEY_DELETE, SDL_SCANCODE_DELETE},
    {KEY_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
    {KEY_ADD, SDL_SCANCODE_KP_PLUS},
    {KEY_SUBTRACT, SDL_SCANCODE_KP_MINUS},
    {KEY_DECIMAL, SDL_SCANCODE_KP_PERIOD},
    {KEY_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
    {KEY_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR},
    {KEY_SCROLL, SDL_SCANCODE_SCROLLLOCK},
    {KEY_LSHIFT, SDL_SCANCODE_LSHIFT},
    {KEY_RSHIFT, SDL_SCANCODE_RSHIFT},
    {KEY_LCONTROL, SDL_SCANCODE_LCTRL},
    {KEY_RCONTROL, SDL_SCANCODE_RCTRL},
    {KEY_LMENU, SDL_SCANCODE_LALT},
    {KEY_RMENU, SDL_SCANCODE_RALT},
    {KEY_OEM_1, SDL_SCANCODE_SEMICOLON},
    {KEY_OEM_PLUS, SDL_SCANCODE_EQUALS},
    {KEY_OEM_COMMA, SDL_SCANCODE_COMMA},
    {KEY_OEM_MINUS, SDL_SCANCODE_MINUS},
    {KEY_OEM_PERIOD, SDL_SCANCODE_PERIOD},
    {KEY_OEM_2, SDL_SCANCODE_SLASH},
    {KEY_OEM_3, SDL_SCANCODE_GRAVE},
    {KEY_OEM_4, SDL_SCANCODE_LEFTBRACKET},
    {KEY_OEM_5, SDL_SCANCODE_BACKSLASH},
    {KEY_OEM_6, SDL_SCANCODE_RIGHTBRACKET},
    {KEY_OEM_7, SDL_SCANCODE_APOSTROPHE},
};

// The generic modifier keys stand for either side.
struct SidedKey {
    int key;
    SDL_Scancode left;
    SDL_Scancode right;
};

constexpr SidedKey SIDED[] = {
    {KEY_SHIFT, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {KEY_CONTROL, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {KEY_MENU, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
};

}  // namespace

// Worked offset: SDL_SCANCODE_D is three past SDL_SCANCODE_A, so it returns 'A' + 3, which is 'D'.
int virtualKeyFromScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // SDL's digit row runs 1 to 9 and then 0, so 0 cannot share the 1 to 9 offset and is handled
    // on its own.
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    // The keypad works the same way: SDL_SCANCODE_KP_4 is three past KP_1, so it gives KEY_NUMPAD0
    // + 1 + 3.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return KEY_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    if (scancode == SDL_SCANCODE_KP_0) {
        return KEY_NUMPAD0;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return KEY_F1 + (scancode - SDL_SCANCODE_F1);
    }
    // This is a linear search in which the first match wins. Two scancodes may share a key, as
    // Return and keypad Enter both give KEY_RETURN.
    for (const KeyPair& pair : KEYS) {
        if (pair.scancode == scancode) {
            return pair.key;
        }
    }
    return 0;
}

int scancodesOfVirtualKey(int virtualKey, SDL_Scancode codes[2]) {
    // KEY_SHIFT, KEY_CONTROL and KEY_MENU are checked first because no scancode maps to them in
    // the forward direction, so the scan below would find nothing for them.
    for (const SidedKey& sided : SIDED) {
        if (sided.key == virtualKey) {
            codes[0] = sided.left;
            codes[1] = sided.right;
            return 2;
        }
    }
    int n = 0;
    // The scan goes in scancode order and keeps at most two matches. For KEY_RETURN it finds
    // Return and then keypad Enter. A key that no scancode gives returns 0 and leaves codes
    // untouched.
    for (int s = SDL_SCANCODE_UNKNOWN + 1; s < SDL_NUM_SCANCODES && n < 2; ++s) {
        if (virtualKeyFromScancode(static_cast<SDL_Scancode>(s)) == virtualKey) {
            codes[n++] = static_cast<SDL_Scancode>(s);
        }
    }
    return n;
}

}  // namespace platform
