// Key state and cursor on a real window: toggle bits that flip on every press
// as the keyboard state of the original design does, lock keys that follow the
// keyboard's own locks, and the cursor placed and read back in screen
// coordinates.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/keys.h"
#include "support/gl_test.h"
#include "system/system.h"

void Ostrel::System::frame() {}

namespace {

using SystemInputTest = GlTest;

void press(SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

TEST_F(SystemInputTest, ToggleBitsFlipOnEveryPressAndMakeAKeyNotUp) {
    Ostrel::System system(0, 60.0f);
    system.tick();
    ASSERT_TRUE(system.isKeyUp('A'));

    press(SDL_SCANCODE_A);
    system.tick();
    EXPECT_FALSE(system.isKeyDown('A'));
    EXPECT_FALSE(system.isKeyUp('A'));  // released, but toggled

    press(SDL_SCANCODE_A, true);  // auto-repeat is not a press
    system.tick();
    EXPECT_FALSE(system.isKeyUp('A'));

    press(SDL_SCANCODE_A);
    system.tick();
    EXPECT_TRUE(system.isKeyUp('A'));

    // Keys pressed while input is disabled do not count.
    system.enableInput(false);
    press(SDL_SCANCODE_A);
    system.tick();
    system.enableInput(true);
    EXPECT_TRUE(system.isKeyUp('A'));
}

TEST_F(SystemInputTest, LockKeysTakeTheirToggleFromTheKeyboard) {
    Ostrel::System system(0, 60.0f);
    const SDL_Keymod before = SDL_GetModState();
    SDL_SetModState(KMOD_CAPS);
    EXPECT_FALSE(system.isKeyUp(platform::KEY_CAPITAL));  // Caps Lock lit, key released
    EXPECT_FALSE(system.isKeyDown(platform::KEY_CAPITAL));
    EXPECT_TRUE(system.isKeyUp(platform::KEY_NUMLOCK));
    SDL_SetModState(KMOD_NONE);
    EXPECT_TRUE(system.isKeyUp(platform::KEY_CAPITAL));
    SDL_SetModState(before);
}

TEST_F(SystemInputTest, CursorIsPlacedAndReadInScreenCoordinates) {
    Ostrel::System system(0, 60.0f);
    system.setCursorPos(300, 200);
    int x = 0, y = 0;
    system.getCursorPos(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

}  // namespace
