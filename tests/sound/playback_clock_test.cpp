// The playback clock: extrapolation between device pulls, and the limits
// that keep the position a frame reads smooth and truthful.
#include <gtest/gtest.h>

#include "sound/playback_clock.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
constexpr int RATE = 44100;
const PlaybackClock::Time T0{std::chrono::seconds(1000)};

TEST(PlaybackClock, ReadsNothingBeforeTheFirstAnchorOrBeforeTheSoundStarts) {
    PlaybackClock clock;
    clock.reset(RATE, false);
    EXPECT_EQ(clock.read(5000, T0), 0u);
    clock.anchor(-2000, T0);  // the first frame handed out is heard in 45 ms
    EXPECT_EQ(clock.read(5000, T0 + milliseconds(10)), 0u);
    EXPECT_EQ(clock.read(5000, T0 + milliseconds(50)), 205u);
}

TEST(PlaybackClock, MovesWithTheSteadyClockBetweenAnchors) {
    PlaybackClock clock;
    clock.reset(RATE, false);
    clock.anchor(1000, T0);
    // Every millisecond between two pulls of a 1024-frame device.
    for (int ms = 0; ms <= 23; ++ms)
        EXPECT_EQ(clock.read(100000, T0 + milliseconds(ms)), 1000u + 441u * ms / 10) << ms << " ms after the pull";
}

struct LimitCase {
    const char* what;
    bool measured;        // the output measures its latency
    double secondAnchor;  // frame heard at T0 + 10 ms, after 1000 at T0 and a read there
    uint64_t handedOut;   // at the second read
    uint64_t expected;    // read at T0 + 10 ms
};

class PlaybackClockLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PlaybackClockLimits, ReadAfterASecondAnchor) {
    const LimitCase& c = GetParam();
    PlaybackClock clock;
    clock.reset(RATE, c.measured);
    clock.anchor(1000, T0);
    ASSERT_EQ(clock.read(100000, T0), 1000u);
    clock.anchor(c.secondAnchor, T0 + milliseconds(10));
    EXPECT_EQ(clock.read(c.handedOut, T0 + milliseconds(10)), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackClockLimits,
    ::testing::Values(LimitCase{"on time: the time passed", false, 1441, 100000, 1441},
                      LimitCase{"a little ahead: the time passed plus 5%", false, 1500, 100000, 1463},
                      LimitCase{"a late pull: believed by 5% of the time since the last", false, 1300, 100000, 1418},
                      LimitCase{"a pull far behind the last: still 95% of the time passed", false, 900, 100000, 1418},
                      LimitCase{"far ahead (a new device): at once", false, 1441 + 0.2 * RATE, 100000, 1441 + RATE / 5},
                      LimitCase{"never past the frames handed out", false, 1441, 1200, 1200},
                      LimitCase{"measured, a little behind: as far as the sound", true, 1300, 100000, 1300},
                      LimitCase{"measured, behind the last read: stands still, never backwards", true, 900, 100000,
                                1000},
                      LimitCase{"measured, a little ahead: the time passed plus 5%", true, 1500, 100000, 1463}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PlaybackClock, CatchesUpWithALaterAnchorGradually) {
    PlaybackClock clock;
    clock.reset(RATE, false);
    clock.anchor(0, T0);
    clock.read(1 << 30, T0);
    clock.anchor(441, T0);  // the sound is 10 ms further on than thought
    uint64_t last = 0;
    for (int ms = 1; ms <= 400; ++ms) {
        const uint64_t now = clock.read(1 << 30, T0 + milliseconds(ms));
        EXPECT_LE(now - last, 47u) << "at most 1.05 ms of frames per ms";
        last = now;
    }
    EXPECT_EQ(last, 441u + 400u * 441u / 10) << "caught up within 0.4 s";
}

TEST(PlaybackClock, NeverGoesBackwardsAndFollowsAStoppedDeviceOnlyUpToWhatItTook) {
    PlaybackClock clock;
    clock.reset(RATE, false);
    clock.anchor(10000, T0);
    EXPECT_EQ(clock.read(20000, T0), 10000u);
    // The device stops: every pull says it is still at 10000, and nothing
    // more is handed out.
    uint64_t last = 10000;
    for (int ms = 10; ms <= 1000; ms += 10) {
        clock.anchor(10000, T0 + milliseconds(ms));
        const uint64_t now = clock.read(12000, T0 + milliseconds(ms));
        EXPECT_GE(now, last) << ms << " ms";
        EXPECT_LE(now, 12000u) << ms << " ms";
        last = now;
    }
    EXPECT_EQ(last, 12000u);
}

TEST(PlaybackClock, ResetStartsAgainAtZero) {
    PlaybackClock clock;
    clock.reset(RATE, false);
    clock.anchor(50000, T0);
    EXPECT_EQ(clock.read(100000, T0), 50000u);
    clock.reset(RATE, true);
    EXPECT_EQ(clock.read(100000, T0 + microseconds(1)), 0u);
    clock.anchor(10, T0);
    EXPECT_EQ(clock.read(100000, T0), 10u) << "a reset clock may read less than before";
}

}  // namespace
