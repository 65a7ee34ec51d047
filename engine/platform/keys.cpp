/*
 * Maps a typed character to the virtual key and Shift state that type it on a US layout, trying
 * letters, digits, control characters, the shifted digit row and then the punctuation table in
 * turn; the first match wins, and -1 means no key.
 */
#include "platform/keys.h"

#include <cstring>

namespace platform {

namespace {

struct Punctuation {
    char plain;
    char shifted;
    int key;
};

// The US layout's punctuation keys, unshifted and shifted.
constexpr Punctuation PUNCTUATION[] = {
    {';', ':', KEY_OEM_1},      {'=', '+', KEY_OEM_PLUS}, {',', '<', KEY_OEM_COMMA}, {'-', '_', KEY_OEM_MINUS},
    {'.', '>', KEY_OEM_PERIOD}, {'/', '?', KEY_OEM_2},    {'`', '~', KEY_OEM_3},     {'[', '{', KEY_OEM_4},
    {'\\', '|', KEY_OEM_5},     {']', '}', KEY_OEM_6},    {'\'', '"', KEY_OEM_7},
};

// Shifted digits, in the order of the digit keys 1..9, 0.
constexpr char SHIFTED_DIGITS[] = "!@#$%^&*()";

}  // namespace

int keyFromChar(char c) {
    if (c >= 'a' && c <= 'z') {
        return 'A' + (c - 'a');
    }
    if (c >= 'A' && c <= 'Z') {
        return KEY_WITH_SHIFT | c;
    }
    if (c >= '0' && c <= '9') {
        return c;
    }
    if (c == ' ') {
        return KEY_SPACE;
    }
    if (c == '\t') {
        return KEY_TAB;
    }
    if (c == '\r') {
        return KEY_RETURN;
    }
    if (c == '\b') {
        return KEY_BACK;
    }
    if (c == 0x1B) {
        return KEY_ESCAPE;
    }
    // The guard is needed because strchr also finds the terminating null, so '\0' would come back
    // as index 10. Example: '(' sits at index 8, giving KEY_WITH_SHIFT | '9', that is 0x139; ')'
    // at index 9 gives '0'.
    if (c != '\0') {
        if (const char* at = std::strchr(SHIFTED_DIGITS, c)) {
            const int index = static_cast<int>(at - SHIFTED_DIGITS);
            return KEY_WITH_SHIFT | (index == 9 ? '0' : '1' + index);
        }
    }
    for (const Punctuation& p : PUNCTUATION) {
        if (p.plain == c) {
            return p.key;
        }
        if (p.shifted == c) {
            return KEY_WITH_SHIFT | p.key;
        }
    }
    return -1;
}

}  // namespace platform
