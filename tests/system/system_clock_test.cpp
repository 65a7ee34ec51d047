// The run loop and its two clocks, driven by a scripted millisecond clock.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>

#include "platform/interrupts.h"
#include "support/scripted_os.h"
#include "system/system.h"

namespace {

std::function<void(Ostrel::System&)> onFrame;
int framesCalled = 0;

}  // namespace

void Ostrel::System::frame() {
    ++framesCalled;
    if (onFrame) {
        onFrame(*this);
    }
}

namespace {

class SystemClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        os.pretendWindow = true;
        onFrame = nullptr;
        framesCalled = 0;
    }
    void TearDown() override { onFrame = nullptr; }

    ScriptedOs os;
};

struct FrameCase {
    std::uint32_t start;
    std::uint32_t step;
    float frames;
};

TEST_F(SystemClockTest, ElapsedFramesAreMillisecondsAtTheNominalRate) {
    const FrameCase cases[] = {
        {1000, 16, 0.96f},        {1000, 17, 1.02f}, {1000, 33, 1.98f},
        {1000, 1000, 60.0f},      {1000, 0, 0.0f},  // same millisecond as the previous tick
        {0xFFFFFFF8u, 16, 0.96f},                   // the counter wraps between the ticks
    };
    Ostrel::System system(0, 60.0f);
    for (const FrameCase& c : cases) {
        os.milliseconds = c.start;
        system.resetFrameBase();
        os.milliseconds = c.start + c.step;
        ASSERT_EQ(system.tick(), 0);
        EXPECT_NEAR(system.getElapsedFrames(), c.frames, 1e-4f) << "start " << c.start << " step " << c.step;
    }
}

TEST_F(SystemClockTest, FrameTimesSumIntoElapsedTimeFromTheResets) {
    os.milliseconds = 500;
    Ostrel::System system(0, 60.0f);
    os.milliseconds = 2000;
    system.resetElapsedTime();
    system.resetTickBase();
    system.resetFrameBase();

    os.milliseconds = 2020;
    system.tick();
    EXPECT_FLOAT_EQ(system.getFrameTime(), 20.0f);  // from the reset, not from construction
    EXPECT_FLOAT_EQ(system.getElapsedFrames(), 1.2f);
    os.milliseconds = 2050;
    system.tick();
    EXPECT_FLOAT_EQ(system.getFrameTime(), 30.0f);
    EXPECT_FLOAT_EQ(system.getElapsedTime(), 50.0f);

    system.resetElapsedTime();
    os.milliseconds = 2051;
    system.tick();
    EXPECT_FLOAT_EQ(system.getElapsedTime(), 1.0f);
    EXPECT_EQ(framesCalled, 3);
}

TEST_F(SystemClockTest, QuitInsideFrameEndsRunAfterThatTickAndRunStartsAgain) {
    Ostrel::System system(0, 60.0f);
    int ticksLeft = 3;
    onFrame = [&](Ostrel::System& s) {
        os.milliseconds += 16;
        if (--ticksLeft == 0) {
            s.quit();
        }
    };
    system.run();
    EXPECT_EQ(framesCalled, 3);

    ticksLeft = 2;
    system.run();
    EXPECT_EQ(framesCalled, 5);
}

TEST_F(SystemClockTest, WithoutAWindowTickDoesNothingAndRunReturns) {
    os.pretendWindow = false;
    Ostrel::System system(0, 60.0f);
    system.resetElapsedTime();
    os.milliseconds = 100;
    EXPECT_EQ(system.tick(), -1);
    system.run();  // would spin for ever if it waited for a quit that never comes
    EXPECT_EQ(framesCalled, 0);
    EXPECT_FLOAT_EQ(system.getElapsedTime(), 0.0f);
}

// Ctrl-C, a kill or a closed terminal while the loop runs: the frame under way
// completes, the loop returns, and only then does the process end, as that
// signal ends a program.
class InterruptTest : public SystemClockTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        platform::resetInterrupts();
        SystemClockTest::TearDown();
    }
};

TEST_P(InterruptTest, EndsTheRunBetweenFramesAndThenTheProcess) {
    const int signal = GetParam();
    Ostrel::System system(0, 60.0f);
    onFrame = [&](Ostrel::System&) {
        if (framesCalled == 2) {
            raise(signal);
            // A second signal, even another one, changes nothing: the first
            // decides how the process ends.
            raise(signal == SIGTERM ? SIGINT : SIGTERM);
        }
        ASSERT_LE(framesCalled, 2) << "the loop went on after the signal";
    };
    system.run();
    EXPECT_EQ(framesCalled, 2);
    EXPECT_EQ(platform::interruptSignal(), signal);
    EXPECT_EXIT(platform::endIfInterrupted(), ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(SystemClockTest, WithoutASignalEndIfInterruptedReturns) {
    Ostrel::System system(0, 60.0f);
    onFrame = [](Ostrel::System& s) { s.quit(); };
    system.run();
    EXPECT_EQ(platform::interruptSignal(), 0);
    platform::endIfInterrupted();
    platform::resetInterrupts();
}

TEST_F(SystemClockTest, ASignalIgnoredOnEntryStaysIgnored) {
    // A job a script started in the background: its Ctrl-C is not the job's.
    EXPECT_EXIT(
        {
            signal(SIGINT, SIG_IGN);
            Ostrel::System system(0, 60.0f);
            onFrame = [](Ostrel::System& s) {
                raise(SIGINT);
                s.quit();
            };
            system.run();
            std::exit(platform::interruptSignal() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
