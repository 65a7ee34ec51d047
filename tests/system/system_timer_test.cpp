// Window timers on a real window: slots, the limit, and dispatch inside the
// message pump before the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/window_procedure.h"
#include "support/gl_test.h"
#include "system/system.h"

namespace {

std::vector<std::string> trace;

void timerA() { trace.push_back("timer A"); }
void timerB() { trace.push_back("timer B"); }

}  // namespace

void Ostrel::System::frame() { trace.push_back("frame"); }

namespace {

using SystemTimerTest = GlTest;

TEST_F(SystemTimerTest, AtMost255TimersAndSlotsComeBackInReverseOrder) {
    Ostrel::System system(0, 60.0f);
    for (int i = 0; i < Ostrel::System::MAX_TIMERS; ++i) {
        ASSERT_EQ(system.addTimer(1000000, timerA), i);
    }
    EXPECT_EQ(system.addTimer(1000000, timerA), -1);
    system.removeTimer(254);
    EXPECT_EQ(system.addTimer(1000000, timerA), 254);
    // Removing a free slot again must not hand out a slot below zero later.
    system.removeTimer(254);
    system.removeTimer(254);
    for (int i = 253; i >= 0; --i) {
        system.removeTimer(i);
    }
    system.removeTimer(0);
    EXPECT_EQ(system.addTimer(1000000, timerA), 0);
    system.removeTimer(0);
}

TEST_F(SystemTimerTest, CallbacksRunInsideThePumpBeforeThatTicksFrame) {
    Ostrel::System system(0, 60.0f);
    const int a = system.addTimer(5, timerA);
    const int b = system.addTimer(5, timerB);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    trace.clear();
    // Until both timers have fired (the trace counts frames too), however
    // late a loaded machine runs the timer thread.
    const auto fired = [](const char* name) { return std::find(trace.begin(), trace.end(), name) != trace.end(); };
    for (int i = 0; i < 2000 && !(fired("timer A") && fired("timer B")); ++i) {
        system.sleep(2);
        system.tick();
    }
    system.tick();
    system.removeTimer(b);
    system.removeTimer(a);

    bool sawA = false, sawB = false;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] != "frame") {
            sawA = sawA || trace[i] == "timer A";
            sawB = sawB || trace[i] == "timer B";
            // Every callback belongs to a tick whose frame follows it.
            bool frameFollows = false;
            for (std::size_t j = i + 1; j < trace.size(); ++j) {
                frameFollows = frameFollows || trace[j] == "frame";
            }
            EXPECT_TRUE(frameFollows) << "callback at " << i << " ran after the last frame";
        }
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "frame");
}

TEST_F(SystemTimerTest, ARemovedTimerCallsNothing) {
    Ostrel::System system(0, 60.0f);
    const int slot = system.addTimer(1, timerA);
    ASSERT_EQ(slot, 0);
    system.removeTimer(slot);
    trace.clear();
    for (int i = 0; i < 10; ++i) {
        system.sleep(2);
        system.tick();
    }
    for (const std::string& entry : trace) {
        EXPECT_EQ(entry, "frame");
    }
}

TEST_F(SystemTimerTest, ATickReachesOnlyTheCallbacksOfItsTimer) {
    Ostrel::System system(0, 60.0f);
    const int a = system.addTimer(1000000, timerA);
    const int b = system.addTimer(1000000, timerB);
    trace.clear();
    platform::Event tick;
    tick.type = platform::EventType::Timer;
    tick.timerId = b;
    graphics_detail::windowProcedure(tick);
    tick.timerId = 77;  // no such timer
    graphics_detail::windowProcedure(tick);
    EXPECT_EQ(trace, std::vector<std::string>{"timer B"});
    system.removeTimer(b);
    system.removeTimer(a);
}

}  // namespace
