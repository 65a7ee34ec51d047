// The percentiles every loudness figure of the report and the level checks
// rest on.
#include <gtest/gtest.h>

#include "statistics.h"

namespace {

using music_analysis::percentile;

TEST(MusicStatistics, PercentileInterpolatesBetweenRanksWhateverTheOrder) {
    const std::vector<double> values = {4, 1, 3, 2, 5};
    const struct {
        double p, expected;
    } CASES[] = {
        {0, 1}, {50, 3}, {100, 5}, {95, 4.8}, {12.5, 1.5}, {-10, 1}, {150, 5},
    };
    for (const auto& c : CASES) EXPECT_DOUBLE_EQ(percentile(values, c.p), c.expected) << "p" << c.p;
    EXPECT_DOUBLE_EQ(percentile({7}, 95), 7);
    EXPECT_DOUBLE_EQ(percentile({}, 50), 0);
}

}  // namespace
