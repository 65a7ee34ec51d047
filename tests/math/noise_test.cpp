/*
 * Tests hashNoise, which maps an int to a float in [0, 1), against fixed values and over a wide
 * spread of inputs. It also tests valueNoise, which interpolates that hash over a grid scaled by a
 * zoom factor and gives values in [0, 120). The lattice tests build their expected values from
 * hashNoise itself, so the two functions are checked against each other.
 */
#include <climits>

#include <gtest/gtest.h>

#include "math/noise.h"

TEST(HashNoise, KnownValues) {
    // Reference values of the 32-bit wrap-around hash.
    const struct {
        int n;
        float value;
    } cases[] = {
        {0, 1376312589 / 2147483648.0f}, {1, 1316808037 / 2147483648.0f},       {-1, 107238581 / 2147483648.0f},
        {57, 854329141 / 2147483648.0f}, {INT_MIN, 1376312589 / 2147483648.0f}, {INT_MAX, 107238581 / 2147483648.0f},
    };
    // Each expected value is an integer over 2^31, hence below 1; the table shows INT_MIN hashing
    // like 0 and INT_MAX like -1.
    for (const auto& c : cases) EXPECT_EQ(hashNoise(c.n), c.value) << c.n;
}

TEST(HashNoise, StaysInUnitRange) {
    for (int n = -5000; n <= 5000; ++n) {
        // Multiplying by the prime 7919 spreads the inputs over about ±4e7; ASSERT stops at the
        // first value out of range.
        const float v = hashNoise(n * 7919);
        ASSERT_GE(v, 0.0f) << n;
        ASSERT_LT(v, 1.0f) << n;
    }
}

TEST(ValueNoise, NonPositiveCountGivesZero) {
    // A pass count of zero or below gives 0 wherever the point lies.
    EXPECT_EQ(valueNoise(3.5f, 2.25f, 64, 0, 7, 4.0), 0.0f);
    EXPECT_EQ(valueNoise(3.5f, 2.25f, 64, -3, 7, 4.0), 0.0f);
}

TEST(ValueNoise, RepeatedPassesGiveTheSameValue) {
    // One pass and five passes agree, so extra passes do not change the value.
    EXPECT_EQ(valueNoise(13.7f, 5.3f, 64, 1, 7, 4.0), valueNoise(13.7f, 5.3f, 64, 5, 7, 4.0));
}

// zoom 4, stride 64: cells are 4 units wide and rows of cells 16 indices apart.
TEST(ValueNoise, InterpolatesTheHashLattice) {
    const int seed = 7;
    // x = 8 is cell 8 / 4 = 2 and y = 12 is row 12 / 4 = 3, so the index is 2 + 48 + 7 = 57; each
    // hash is scaled by 120.
    const int n = 2 + 3 * 16 + seed;
    const struct {
        const char* name;
        float x, y, expected;
    } cases[] = {
        {"lattice point", 8, 12, hashNoise(n) * 120},
        {"next cell in x", 12, 12, hashNoise(n + 1) * 120},
        {"next row", 8, 16, hashNoise(n + 16) * 120},
        {"halfway along x", 10, 12, (hashNoise(n) + hashNoise(n + 1)) / 2 * 120},
        {"halfway along y", 8, 14, (hashNoise(n) + hashNoise(n + 16)) / 2 * 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(valueNoise(c.x, c.y, 64, 1, seed, 4.0), c.expected, 1e-4f);
    }
}

TEST(ValueNoise, SeedShiftsTheLattice) {
    // x = 9 is 2.25 cells and x = 13 is 3.25 cells, and adding seeds 8 and 7 gives index 10 with
    // fraction 0.25 in both, so the values match exactly.
    EXPECT_EQ(valueNoise(9.0f, 6.0f, 64, 1, 8, 4.0), valueNoise(13.0f, 6.0f, 64, 1, 7, 4.0));
}

TEST(ValueNoise, StaysInRange) {
    for (float x = 0; x < 200; x += 3.3f)
        for (float y = 0; y < 200; y += 4.7f) {
            // A larger stride and zoom are used here; the upper bound 120 is exclusive.
            const float v = valueNoise(x, y, 256, 1, 11, 8.0);
            ASSERT_GE(v, 0.0f);
            ASSERT_LT(v, 120.0f);
        }
}
