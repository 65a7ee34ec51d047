// Window timers: a table of slots whose ticks arrive through the window's
// events and are dispatched by the Graphics window procedure. Kept apart from
// the System object so that the window procedure does not pull in the run loop.
#include "system/system.h"

#include <array>

#include "platform/platform.h"

namespace Ostrel {

namespace {

int timerCount = 0;
std::array<int, System::TIMER_SLOTS> freeTimerTable() {
    std::array<int, System::TIMER_SLOTS> ids;
    ids.fill(-1);
    return ids;
}

// Free (-1) from the start, so a tick before any System calls nothing.
std::array<int, System::TIMER_SLOTS> timerIds = freeTimerTable();
TimerCallback timerCallbacks[System::TIMER_SLOTS] = {};

}  // namespace

void System::clearTimers() { timerIds = freeTimerTable(); }

int System::addTimer(unsigned period, TimerCallback callback) {
    platform::Os& os = platform::os();
    if (timerCount >= MAX_TIMERS || !os.windowExists()) {
        return -1;
    }
    const int slot = timerCount;
    // The slot is the timer's identifier, as the window's timers are keyed.
    if (!os.startTimer(slot, period)) {
        return -1;
    }
    timerIds[slot] = slot;
    timerCallbacks[slot] = callback;
    ++timerCount;
    return slot;
}

void System::removeTimer(int slot) {
    // Removing a free or unknown slot again must not shrink the count: the
    // next timer would be given a slot below zero.
    if (slot < 0 || slot >= TIMER_SLOTS || timerIds[slot] < 0) {
        return;
    }
    platform::os().stopTimer(timerIds[slot]);
    --timerCount;
    timerIds[slot] = -1;
}

void System::dispatchTimer(int timerId) {
    for (int i = 0; i < TIMER_SLOTS; ++i) {
        if (timerIds[i] == timerId && timerCallbacks[i] != nullptr) {
            timerCallbacks[i]();
        }
    }
}

}  // namespace Ostrel
