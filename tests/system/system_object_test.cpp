// The System's single instance, priority, message boxes and joysticks.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/keys.h"
#include "support/scripted_os.h"
#include "system/system.h"

namespace {

using platform::DialogAnswer;
using platform::DialogButtons;
using platform::DialogIcon;

// The current System is the one that exists; a refused second one leaves it so.
TEST(SystemObject, OnlyOneInstanceAtATimeAndItIsTheCurrentOne) {
    // The ScriptedOs stays in scope for the whole test; later tests in this file use it to read
    // recorded dialogs and beeps and to set answers and joysticks.
    ScriptedOs os;
    EXPECT_EQ(Ostrel::System::current(), nullptr);
    // Built on the heap so that it outlives the refused construction below and is destroyed at a
    // chosen point, after which current() must read null again.
    auto* first = new Ostrel::System(0, 60.0f);
    EXPECT_EQ(Ostrel::System::current(), first);
    // The inner catch checks that the refused constructor throws -1, then rethrows so that
    // EXPECT_THROW still sees an int leave the block.
    EXPECT_THROW(
        {
            try {
                Ostrel::System second(0, 60.0f);
            } catch (int status) {
                EXPECT_EQ(status, -1);
                throw;
            }
        },
        int);
    EXPECT_EQ(Ostrel::System::current(), first);
    delete first;
    EXPECT_EQ(Ostrel::System::current(), nullptr);
    // Destroying the first System frees its place, so a new one constructs without throwing.
    EXPECT_NO_THROW(Ostrel::System again(0, 60.0f));
}

// EXPECT_EXIT runs the block in a child process, so switching a root run to another user id cannot
// affect later tests; exit code 2 means the switch failed, 1 that construction threw, and only 0
// passes.
TEST(SystemObject, HighPriorityIsBestEffortForAnOrdinaryUser) {
    // A user without the privilege to raise priority still gets a System.
    EXPECT_EXIT(
        {
            if (getuid() == 0 && setuid(65534) != 0) {
                std::exit(2);
            }
            try {
                Ostrel::System system(Ostrel::SYS_HIGH_PRIORITY, 60.0f);
            } catch (int) {
                std::exit(1);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SystemObject, APriorityFailureOtherThanPrivilegeStillThrows) {
    struct RefusingOs : ScriptedOs {
        // Reports that raising the priority failed; unlike the lack of privilege above, this
        // refusal is expected to make construction throw.
        bool raisePriority() override { return false; }
    } os;
    EXPECT_THROW(Ostrel::System(Ostrel::SYS_HIGH_PRIORITY, 60.0f), int);
    // Nothing was left claimed by the failed construction.
    EXPECT_NO_THROW(Ostrel::System(0, 60.0f));
}

// One flags value for messageBox and the buttons, icon and modality of the single dialog it must
// show.
struct BoxCase {
    int flags;
    DialogButtons buttons;
    DialogIcon icon;
    bool modal;
};

TEST(SystemMessageBox, FlagsChooseButtonsIconAndModality) {
    const BoxCase cases[] = {
        {0x1402, DialogButtons::YesNoCancel, DialogIcon::Question, true},  // the start-up question
        {0x1110, DialogButtons::Ok, DialogIcon::Error, true},              // the application's errors
        {0x0801, DialogButtons::OkCancel, DialogIcon::Information, false},
        {0x0208, DialogButtons::YesNo, DialogIcon::Warning, false},
        {0x0600, DialogButtons::YesNo, DialogIcon::None, false},  // Yes/No wins over Yes/No/Cancel
        {0x0C00, DialogButtons::OkCancel, DialogIcon::None, false},
        {0x0003, DialogButtons::Ok, DialogIcon::Information, false},  // information wins over question
        {0x0040, DialogButtons::Ok, DialogIcon::Error, false},
        {0x0000, DialogButtons::Ok, DialogIcon::None, false},
    };
    ScriptedOs os;
    Ostrel::System system(0, 60.0f);
    for (const BoxCase& c : cases) {
        // Clearing the recorded dialogs and beeps before each case makes the checks count only
        // this call.
        os.dialogs.clear();
        os.beeps = 0;
        system.messageBox("caption", "text", c.flags);
        ASSERT_EQ(os.dialogs.size(), 1u);
        const platform::Dialog& shown = os.dialogs.front();
        EXPECT_EQ(shown.buttons, c.buttons) << std::hex << c.flags;
        EXPECT_EQ(shown.icon, c.icon) << std::hex << c.flags;
        EXPECT_EQ(shown.systemModal, c.modal) << std::hex << c.flags;
        // A modal box beeps exactly once and any other box not at all.
        EXPECT_EQ(os.beeps, c.modal ? 1 : 0) << std::hex << c.flags;
        EXPECT_EQ(shown.caption, "caption");
        EXPECT_EQ(shown.text, "text");
    }
}

TEST(SystemMessageBox, AnswersMapToTheirCodes) {
    ScriptedOs os;
    Ostrel::System system(0, 60.0f);
    // One scripted answer per call, in order: Yes, No and Cancel map to 1, 2 and 3, Ok to 0, and a
    // box that was not shown to 0.
    os.answers = {DialogAnswer::Yes, DialogAnswer::No, DialogAnswer::Cancel, DialogAnswer::Ok, DialogAnswer::NotShown};
    EXPECT_EQ(system.messageBox("c", "t", 0x1402), 1);
    EXPECT_EQ(system.messageBox("c", "t", 0x1402), 2);
    EXPECT_EQ(system.messageBox("c", "t", 0x1402), 3);
    EXPECT_EQ(system.messageBox("c", "t", 0x1110), 0);
    EXPECT_EQ(system.messageBox("c", "t", 0x1402), 0);  // a box that could not be shown: nobody chose Cancel
    // No scripted answer is left for this sixth call; the test expects 3, the same code as Cancel.
    EXPECT_EQ(system.messageBox("c", "t", 0x1402), 3);  // the box closed from its frame
}

platform::JoystickState stick(std::uint32_t x, std::uint32_t y, std::uint32_t buttons) {
    platform::JoystickState state;
    state.axes[0] = x;
    state.axes[1] = y;
    state.axes[2] = 32767;
    state.axes[3] = 65535;
    state.buttons = buttons;
    // Counts the set bits by clearing the lowest one each pass: 0x11 becomes 0x10, then 0, giving
    // a count of 2.
    for (std::uint32_t b = buttons; b != 0; b &= b - 1) {
        ++state.buttonCount;
    }
    return state;
}

TEST(SystemJoystick, AxesAreCentredOnTheRecordedRangeAndButtonsUnpacked) {
    ScriptedOs os;
    os.joysticks = {stick(32767, 0, 0x11)};  // buttons 1 and 5
    Ostrel::System system(Ostrel::SYS_JOYSTICKS, 60.0f);
    ASSERT_EQ(system.getJoystickCount(), 1);
    int axes[4];
    int buttons[32];
    system.readJoystick(0, axes, buttons);
    // Each reading is the raw value minus 32767: 32767 gives 0, 0 gives -32767, 65535 gives 32768.
    EXPECT_EQ(axes[0], 0);
    EXPECT_EQ(axes[1], -32767);
    EXPECT_EQ(axes[2], 0);
    EXPECT_EQ(axes[3], 32768);
    for (int i = 0; i < 32; ++i) {
        // Bit k of the mask sets buttons[k], so mask 0x11 sets buttons[0] and buttons[4] and
        // leaves the other 30 at 0.
        EXPECT_EQ(buttons[i], (i == 0 || i == 4) ? 1 : 0) << "button " << i + 1;
    }
}

TEST(SystemJoystick, IdsBeyondTheEightRecordsAreIgnoredAndRefused) {
    ScriptedOs os;
    os.joysticks.assign(10, stick(32767, 32767, 0));
    Ostrel::System system(Ostrel::SYS_JOYSTICKS, 60.0f);
    // Ten devices are present but only eight are counted, so id 7 is the last one accepted while 8
    // and -1 throw an int.
    EXPECT_EQ(system.getJoystickCount(), 8);
    int axes[4];
    int buttons[32];
    EXPECT_NO_THROW(system.readJoystick(7, axes, buttons));
    EXPECT_THROW(system.readJoystick(8, axes, buttons), int);
    EXPECT_THROW(system.readJoystick(-1, axes, buttons), int);
    os.joysticks.resize(2);
    EXPECT_THROW(system.readJoystick(2, axes, buttons), int);  // beyond the devices present
}

// A character needing Shift is expected to give 0x100 OR'd onto its unshifted key, so '!' gives
// 0x100 | '1'; a character no key produces gives -1.
TEST(SystemInput, KeyFromCharFollowsTheUsLayout) {
    const struct {
        char c;
        int key;
    } cases[] = {
        {'a', 'A'},
        {'A', 0x100 | 'A'},
        {'7', '7'},
        {'!', 0x100 | '1'},
        {')', 0x100 | '0'},
        {' ', platform::KEY_SPACE},
        {';', platform::KEY_OEM_1},
        {':', 0x100 | platform::KEY_OEM_1},
        {'?', 0x100 | platform::KEY_OEM_2},
        {'\x1b', platform::KEY_ESCAPE},
        {'\xe9', -1},
        {'\x01', -1},  // no key types these
    };
    ScriptedOs os;
    Ostrel::System system(0, 60.0f);
    for (const auto& c : cases) {
        // The byte is printed as an unsigned number because several cases are not printable.
        EXPECT_EQ(system.keyFromChar(c.c), c.key) << static_cast<int>(static_cast<unsigned char>(c.c));
    }
}

}  // namespace
