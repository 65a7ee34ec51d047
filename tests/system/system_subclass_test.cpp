// An effect derives from System and overrides frame, as programs on the
// installed engine do; this binary supplies no body of System::frame itself,
// so the engine's own empty one is what a plain System runs.
#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_os.h"
#include "system/system.h"

namespace {

class CountingEffect : public Ostrel::System {
public:
    explicit CountingEffect(ScriptedOs& os) : System(0, 60.0f), os(os) {}

    // Each frame notes the frames elapsed, then lets 20 ms pass; the third ends the run.
    void frame() override {
        elapsed.push_back(getElapsedFrames());
        os.milliseconds += 20;
        if (elapsed.size() == 3) {
            quit();
        }
    }

    ScriptedOs& os;
    std::vector<float> elapsed;
};

class SystemSubclassTest : public ::testing::Test {
protected:
    void SetUp() override {
        os.pretendWindow = true;
        os.milliseconds = 1000;
    }

    ScriptedOs os;
};

TEST_F(SystemSubclassTest, RunCallsTheOverrideEveryTickUntilQuit) {
    CountingEffect effect(os);
    effect.resetFrameBase();
    effect.run();
    ASSERT_EQ(effect.elapsed.size(), 3u);
    EXPECT_FLOAT_EQ(effect.elapsed[0], 0.0f);
    EXPECT_FLOAT_EQ(effect.elapsed[1], 1.2f);
    EXPECT_FLOAT_EQ(effect.elapsed[2], 1.2f);
}

TEST_F(SystemSubclassTest, APlainSystemTicksThroughTheEmptyFrame) {
    Ostrel::System system(0, 60.0f);
    EXPECT_EQ(system.tick(), 0);
    EXPECT_EQ(system.tick(), 0);
}

}  // namespace
