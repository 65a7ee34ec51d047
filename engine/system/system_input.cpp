// Keyboard, cursor and joystick queries of the System object.
#include "system/system.h"

#include "platform/keys.h"
#include "platform/platform.h"

namespace Ostrel {

namespace {

// The high bit of a key's state marks it as held now. isKeyDown ignores the lower bits.
constexpr int DOWN_BIT = 0x8000;

}  // namespace

bool System::isKeyDown(int virtualKey) const { return (platform::os().keyState(virtualKey) & DOWN_BIT) != 0; }

// A key counts as up only when its whole state is zero, so a key with only a lower bit set is
// neither down nor up.
bool System::isKeyUp(int virtualKey) const { return platform::os().keyState(virtualKey) == 0; }

int System::keyFromChar(char c) const { return platform::keyFromChar(c); }

void System::getCursorPos(int& x, int& y) const { platform::os().cursorPos(x, y); }

void System::setCursorPos(int x, int y) { platform::os().setCursorPos(x, y); }

void System::enableInput(bool enable) { platform::os().enableInput(enable); }

int System::getJoystickCount() const { return joystickCount; }

// Run by the constructor under SYS_JOYSTICKS. A joystick counts only when both its state and its
// caps can be read. A skipped id keeps its zeroed records, so the count can be less than the
// highest id.
void System::takeJoystickStock() {
    platform::Os& os = platform::os();
    joystickCount = 0;
    const int slots = os.joystickSlots();
    // The records hold ids 0-7 only; higher ids are not counted.
    for (int id = 0; id < slots && id < MAX_JOYSTICKS; ++id) {
        platform::JoystickState state;
        platform::JoystickCaps caps;
        if (!os.joystickState(id, state) || !os.joystickCaps(id, caps)) {
            continue;
        }
        for (int axis = 0; axis < 4; ++axis) {
            joystickMin[id][axis] = static_cast<int>(caps.axisMin[axis]);
            joystickMax[id][axis] = static_cast<int>(caps.axisMax[axis]);
        }
        ++joystickCount;
    }
}

void System::captureJoystick(int id, unsigned period) {
    if (!platform::os().captureJoystick(id, period)) {
        throw -1;
    }
}

void System::readJoystick(int id, int axes[4], int buttons[32]) {
    // Throws for an id beyond the eight records or beyond the platform's slots.
    if (id < 0 || id >= MAX_JOYSTICKS || id > platform::os().joystickSlots() - 1) {
        throw -1;
    }
    int x, y, z, r;
    readJoystickAxes(id, x, y, z, r);
    axes[0] = x;
    axes[1] = y;
    axes[2] = z;
    axes[3] = r;
    platform::JoystickState state;
    platform::os().joystickState(id, state);
    for (int i = 0; i < 32; ++i) {
        // A joystick that reports no buttons reads all 32 as 0, whatever its mask holds.
        buttons[i] = state.buttonCount != 0 && (state.buttons & (1u << i)) != 0 ? 1 : 0;
    }
}

void System::readJoystickAxes(int id, int& x, int& y, int& z, int& r) {
    // Outside the eight records there is no range to centre on.
    const int* max = (id >= 0 && id < MAX_JOYSTICKS) ? joystickMax[id] : nullptr;
    platform::JoystickState state;
    platform::os().joystickState(id, state);
    const auto centred = [&](int axis) {
        // Centres each axis on half its recorded maximum. With a maximum of 65535, half is 32767,
        // so a raw 32767 gives 0 and 65535 gives 32768. A record left at zero passes the raw value
        // through.
        const int half = max != nullptr ? max[axis] / 2 : 0;
        return static_cast<int>(state.axes[axis]) - half;
    };
    x = centred(0);
    y = centred(1);
    z = centred(2);
    r = centred(3);
}

}  // namespace Ostrel
