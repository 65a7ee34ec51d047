// The music as the demo hears it: played through the engine's Sound module
// and measured frame by frame (the summed 512-bin spectrum that drives the
// effects, the order that drives the timeline, the mixed output level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "demo_song.h"
#include "statistics.h"

namespace {

using namespace demo_song;
using music_analysis::OrderReport;
using music_analysis::percentile;

// 128 rows at speed 6 and 125 BPM.
constexpr double ORDER_SECONDS = 15.36;
// The loudness range the effects are tuned for, and what counts as silence.
constexpr double USEFUL_LOW = 0.5;
constexpr double USEFUL_HIGH = 6.0;
constexpr double WILDLY_ABOVE = 8.0;
constexpr double NEAR_ZERO = 0.1;

std::vector<double> loudnessOf(int order) {
    const music_analysis::MusicReport& r = analysis();
    std::vector<double> frames;
    for (size_t i = 0; i < r.loudness.size(); ++i)
        if (r.frameOrder[i] == order)
            frames.push_back(r.loudness[i]);
    return frames;
}

double medianOf(int order) { return percentile(loudnessOf(order), 50); }

TEST(MusicLevels, PeakStaysBelowFullScaleAfterMixing) {
    for (const OrderReport& o : analysis().orders)
        EXPECT_LT(o.peak, 1.0) << "order " << o.order << " peaks at " << 20 * std::log10(o.peak) << " dBFS";
}

TEST(MusicLevels, OrdersFollowOneAnotherEveryFifteenSeconds) {
    const music_analysis::MusicReport& r = analysis();
    // The timeline moves one stage per order change: the player has to report
    // every order, in sequence, none skipped or revisited.
    for (size_t i = 1; i < r.frameOrder.size(); ++i) {
        const int step = r.frameOrder[i] - r.frameOrder[i - 1];
        ASSERT_TRUE(step == 0 || step == 1) << "order " << r.frameOrder[i - 1] << " then " << r.frameOrder[i];
    }
    ASSERT_EQ(static_cast<int>(r.orders.size()), ORDERS);
    for (const OrderReport& o : r.orders) EXPECT_NEAR(o.seconds, ORDER_SECONDS, 0.1) << "order " << o.order;
}

TEST(MusicLevels, LoudnessStaysInTheUsefulRange) {
    // The opening and the end may be quieter than the range (but not silent,
    // below); the room and the sky sit in it.
    const struct {
        const char* part;
        int first, last;
        double lowest5thPercentile;
    } PARTS[] = {
        {"the opening", 0, 1, 0.0},
        {"the room", FIRST_ROOM_ORDER, LAST_ROOM_ORDER, USEFUL_LOW},
        {"the sky", SKY_ORDER, LAST_ORDER - 1, USEFUL_LOW},
        {"the end", LAST_ORDER, LAST_ORDER, 0.0},
    };
    for (const auto& part : PARTS) {
        for (int order = part.first; order <= part.last; ++order) {
            SCOPED_TRACE(std::string(part.part) + ", order " + std::to_string(order));
            const std::vector<double> frames = loudnessOf(order);
            ASSERT_FALSE(frames.empty());
            EXPECT_GE(percentile(frames, 5), part.lowest5thPercentile);
            EXPECT_LE(percentile(frames, 95), USEFUL_HIGH);
            EXPECT_LE(percentile(frames, 100), WILDLY_ABOVE);
        }
    }
}

TEST(MusicLevels, LoudnessIsNearZeroOnlyInTheFinalSilence) {
    for (int order = 0; order < LAST_ORDER; ++order)
        EXPECT_GT(percentile(loudnessOf(order), 1), NEAR_ZERO) << "order " << order << " drops out";
    const music_analysis::MusicReport& r = analysis();
    EXPECT_EQ(r.frameOrder.back(), LAST_ORDER);
    EXPECT_LT(r.loudness.back(), 0.01) << "the song ends in silence";
}

TEST(MusicLevels, FormFollowsTheTimeline) {
    EXPECT_GT(medianOf(1), 1.3 * medianOf(0)) << "the pulse builds through the opening";
    for (int order = FIRST_ROOM_ORDER; order <= LAST_ROOM_ORDER; ++order) {
        if (order != LIFT_ORDER) {
            EXPECT_GT(medianOf(LIFT_ORDER), medianOf(order)) << "order " << order << " is as loud as the lift";
        }
    }
    for (int order = LIFT_ORDER + 1; order <= LAST_ROOM_ORDER; ++order)
        EXPECT_LT(medianOf(order), 0.85 * medianOf(LIFT_ORDER)) << "order " << order << " does not break down";
}

TEST(MusicLevels, RoomAndSkyOrdersOpenOnAHit) {
    // The picture flashes at row 0 of every room order and the sky opens on one.
    for (const OrderReport& o : analysis().orders) {
        if (o.order >= FIRST_ROOM_ORDER && o.order <= SKY_ORDER) {
            EXPECT_GE(o.onsetRise, 1.3) << "order " << o.order;
        }
    }
}

}  // namespace
