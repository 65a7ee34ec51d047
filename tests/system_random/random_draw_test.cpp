/*
 * Checks the conversion of a 15-bit sample n, from 0 to 32767, into values in a range:
 * randomSample scales a rand() result onto that span, integer draws stay below their upper bound,
 * and float and double draws reach it. Each draw is handed n directly, so every result is exact.
 */
#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "system/random_draw.h"

using namespace Ostrel;

TEST(RandomDraw, SampleSpansFifteenBits) {
    EXPECT_EQ(randomSample(0), 0);
    EXPECT_EQ(randomSample(RAND_MAX), RANDOM_SAMPLE_MAX);
    EXPECT_EQ(randomSample(RAND_MAX / 2), RANDOM_SAMPLE_MAX / 2);
}

// The expectations fit n times the range divided by 32768, truncated toward zero: limit 10 with n
// 32767 gives 9.9997, so 9, and -10..10 with n 16384 gives -10 plus 10, so 0.
TEST(RandomDraw, IntegerDrawsNeverReachTheirUpperBound) {
    const struct {
        const char* name;
        int result, expected;
    } cases[] = {
        {"limit 10, n 0", drawInt(0, 10), 0},
        {"limit 10, n max", drawInt(32767, 10), 9},
        {"limit 0, n max", drawInt(32767, 0), 0},
        {"limit 1, n max", drawInt(32767, 1), 0},
        {"negative limit truncates toward zero", drawInt(32767, -10), -9},
        // n * limit exceeds 32 bits here.
        {"limit 100000, n max", drawInt(32767, 100000), 99996},
        {"limit INT_MAX, n max", drawInt(32767, INT_MAX), 2147418111},
        {"5..10, n 0", drawInt(0, 5, 10), 5},
        {"5..10, n max", drawInt(32767, 5, 10), 9},
        {"-10..10, n 0", drawInt(0, -10, 10), -10},
        {"-10..10, n half", drawInt(16384, -10, 10), 0},
        {"-10..10, n max", drawInt(32767, -10, 10), 9},
        {"equal bounds", drawInt(32767, 4, 4), 4},
        {"full int range, n 0", drawInt(0, INT_MIN, INT_MAX), INT_MIN},
        {"full int range, n max", drawInt(32767, INT_MIN, INT_MAX), 2147352576},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

// Float and double draws divide by 32767 instead, so n 32767 lands exactly on the upper end.
TEST(RandomDraw, FloatAndDoubleDrawsReachTheirUpperEnd) {
    EXPECT_EQ(drawFloat(0, 2.0f), 0.0f);
    EXPECT_EQ(drawFloat(32767, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(drawFloat(16384, 2.0f), 16384 / 32767.0f * 2);
    EXPECT_EQ(drawFloat(0, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(drawFloat(32767, -1.0f, 1.0f), 1.0f);

    EXPECT_EQ(drawDouble(0, 3.0), 0.0);
    EXPECT_EQ(drawDouble(32767, 3.0), 3.0);
    EXPECT_EQ(drawDouble(0, 1.0, 5.0), 1.0);
    EXPECT_EQ(drawDouble(32767, 1.0, 5.0), 5.0);
    EXPECT_DOUBLE_EQ(drawDouble(1, 0.0, 32767.0), 1.0);
}
