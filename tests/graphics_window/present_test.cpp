// Frame-rate statistics and the clock, on a scripted high-resolution counter.
#include <gtest/gtest.h>

#include "graphics/clock.h"
#include "graphics/graphics.h"
#include "support/scripted_os.h"

namespace {

// The statistics belong to the process, like the window they describe, so
// they are followed through one story rather than several tests.
class Presenter {
public:
    explicit Presenter(ScriptedOs& os) : os(os) {
        os.frequency = 1000;  // a counter in milliseconds keeps the arithmetic readable
        os.counter = start;
        Clock::reset();
    }

    // Presents `frames` frames spread evenly over `ms` milliseconds.
    void present(int frames, int ms) {
        for (int i = 1; i <= frames; ++i) {
            os.counter = start + static_cast<std::int64_t>(ms) * i / frames;
            graphics.presentFrame();
        }
        start = os.counter;
    }

    ScriptedOs& os;
    Graphics graphics;  // the default object: statistics only, no window
    std::int64_t start = 10000;
};

TEST(PresentTest, RatesAreSampledTwiceASecondAndAveragedAsATrueMean) {
    ScriptedOs os;
    Presenter p(os);
    Graphics& graphics = p.graphics;
    EXPECT_FLOAT_EQ(graphics.getMinFrameRate(), 99999.9f);
    EXPECT_FLOAT_EQ(graphics.getMaxFrameRate(), -99999.9f);

    p.present(50, 500);  // the last one exactly 0.5 s after the reset: not strictly later
    EXPECT_FLOAT_EQ(graphics.getFrameRate(), 0.0f);
    EXPECT_FLOAT_EQ(graphics.getMinFrameRate(), 99999.9f);

    p.present(1, 10);  // 51 frames in 0.51 s
    EXPECT_NEAR(graphics.getFrameRate(), 100.0f, 0.01f);
    EXPECT_NEAR(graphics.getMinFrameRate(), 100.0f, 0.01f);
    EXPECT_NEAR(graphics.getMaxFrameRate(), 100.0f, 0.01f);
    EXPECT_NEAR(graphics.getAverageFrameRate(), 100.0f, 0.01f);

    p.present(26, 520);  // 50 frames per second, sampled on the last frame
    EXPECT_NEAR(graphics.getFrameRate(), 50.0f, 0.01f);
    EXPECT_NEAR(graphics.getMinFrameRate(), 50.0f, 0.01f);
    EXPECT_NEAR(graphics.getMaxFrameRate(), 100.0f, 0.01f);
    EXPECT_NEAR(graphics.getAverageFrameRate(), 75.0f, 0.01f);

    graphics.resetFrameRate();
    EXPECT_FLOAT_EQ(graphics.getFrameRate(), 0.0f);
    EXPECT_NEAR(graphics.getMaxFrameRate(), 100.0f, 0.01f);  // the rest is kept
}

TEST(ClockTest, SecondsSinceResetWithAndWithoutACounter) {
    ScriptedOs os;
    os.frequency = 1000000;
    os.counter = 5000000;
    Clock::reset();
    os.counter = 5250000;
    EXPECT_NEAR(Clock::seconds(), 0.25, 1e-6);

    // Without the counter the millisecond timer stands in, in whole milliseconds.
    os.hasCounter = false;
    os.milliseconds = 7000;
    Clock::reset();
    os.milliseconds = 7003;
    EXPECT_NEAR(Clock::seconds(), 0.003, 1e-6);
}

}  // namespace
