// Virtual-key codes: the numbering the engine's input queries take (the
// keyboard of the original design), independent of the platform's own codes.
#pragma once

namespace platform {

enum VirtualKey {
    KEY_BACK = 0x08,
    KEY_TAB = 0x09,
    KEY_RETURN = 0x0D,
    KEY_SHIFT = 0x10,
    KEY_CONTROL = 0x11,
    KEY_MENU = 0x12,  // Alt
    KEY_PAUSE = 0x13,
    KEY_CAPITAL = 0x14,  // Caps Lock
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_PRIOR = 0x21,
    KEY_NEXT = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_INSERT = 0x2D,
    KEY_DELETE = 0x2E,
    // '0'..'9' and 'A'..'Z' are their ASCII codes.
    KEY_NUMPAD0 = 0x60,  // .. KEY_NUMPAD0 + 9
    KEY_MULTIPLY = 0x6A,
    KEY_ADD = 0x6B,
    KEY_SUBTRACT = 0x6D,
    KEY_DECIMAL = 0x6E,
    KEY_DIVIDE = 0x6F,
    KEY_F1 = 0x70,  // .. KEY_F1 + 11
    KEY_NUMLOCK = 0x90,
    KEY_SCROLL = 0x91,
    KEY_LSHIFT = 0xA0,
    KEY_RSHIFT = 0xA1,
    KEY_LCONTROL = 0xA2,
    KEY_RCONTROL = 0xA3,
    KEY_LMENU = 0xA4,
    KEY_RMENU = 0xA5,
    KEY_OEM_1 = 0xBA,       // ;:
    KEY_OEM_PLUS = 0xBB,    // =+
    KEY_OEM_COMMA = 0xBC,   // ,<
    KEY_OEM_MINUS = 0xBD,   // -_
    KEY_OEM_PERIOD = 0xBE,  // .>
    KEY_OEM_2 = 0xBF,       // /?
    KEY_OEM_3 = 0xC0,       // `~
    KEY_OEM_4 = 0xDB,       // [{
    KEY_OEM_5 = 0xDC,       // \|
    KEY_OEM_6 = 0xDD,       // ]}
    KEY_OEM_7 = 0xDE,       // '"
};

// Shift state in the high byte of keyFromChar's result.
constexpr int KEY_WITH_SHIFT = 0x100;

// The key and shift state that type the character on a US layout, as a
// virtual-key code in the low byte and the shift state in the high byte;
// -1 when no key produces it.
int keyFromChar(char c);

}  // namespace platform
