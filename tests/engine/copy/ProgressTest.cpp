/*
 * Checks the scale that turns byte counts into 32-bit progress bar positions. A scale is built
 * from the total; positions and the maximum are then read from it in steps of one unit. The unit
 * is 1000 bytes while the rounded total fits a signed 32-bit integer, and larger beyond that.
 */
#include "engine/copy/Progress.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorkal {
namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// A tie goes to the even neighbour: 1500 bytes is 1.5 steps and gives 2, while 2500 is 2.5 and
// also gives 2.
TEST(ProgressTest, ThousandsRoundToNearestWithTiesToEven) {
    const ProgressScale scale(10'000'000);
    struct Case {
        int64_t bytes;
        int32_t position;
    } cases[] = {
        {0, 0},          {499, 0},          {500, 0},          {501, 1},  {1499, 1},
        {1500, 2},       {2500, 2},         {2501, 3},         {3500, 4}, {4500, 4},
        {999'999, 1000}, {1'000'500, 1000}, {1'001'500, 1002},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale.Position(c.bytes), c.position) << c.bytes;
    }
    EXPECT_EQ(scale.Maximum(), 10'000);
}

TEST(ProgressTest, MaximumIsTheRoundedThousandsWhileTheyFit) {
    struct Case {
        int64_t total;
        int32_t maximum;
    } cases[] = {
        {0, 0},
        {500, 0},
        {1500, 2},
        {int64_t(4) << 30, 4'294'967}, // 4 GiB
        {int64_t(3) << 30, 3'221'225}, // 3 GiB, beyond the signed 32-bit size
        {2'147'483'647'499, kMax32},   // the largest total counted in thousands
    };
    for (const Case& c : cases) {
        const ProgressScale scale(c.total);
        EXPECT_EQ(scale.Maximum(), c.maximum) << c.total;
        EXPECT_EQ(scale.Unit(), 1000.0) << c.total;
    }
}

TEST(ProgressTest, TotalsBeyondTheBarRangeAreScaledToFit) {
    const int64_t totals[] = {2'147'483'647'500, int64_t(1) << 42, int64_t(1) << 50,
                              std::numeric_limits<int64_t>::max()};
    for (int64_t total : totals) {
        const ProgressScale scale(total);
        EXPECT_GT(scale.Unit(), 1000.0) << total;
        EXPECT_LE(scale.Maximum(), kMax32) << total;
        EXPECT_GT(scale.Maximum(), kMax32 / 2) << total; // the unit grows no more than needed
        EXPECT_EQ(scale.Position(total), scale.Maximum()) << total;
        EXPECT_EQ(scale.Position(0), 0) << total;
        int32_t previous = 0;
        for (int step = 1; step <= 16; ++step) {
            // Dividing before multiplying keeps the largest 64-bit total from overflowing. The
            // division drops up to 15 bytes, so the exact end is checked separately above.
            const int32_t position = scale.Position(total / 16 * step);
            EXPECT_GE(position, previous) << total << " step " << step;
            previous = position;
        }
    }
}

TEST(ProgressTest, FirstScaledTotalDoublesTheUnit) {
    // At 2000 bytes a step the total is 1073741823.75 steps, which rounds to 1073741824, just
    // above half the bar's range.
    const ProgressScale scale(2'147'483'647'500); // 2147483647.5 thousands would round up
    EXPECT_EQ(scale.Unit(), 2000.0);
    EXPECT_EQ(scale.Maximum(), 1'073'741'824);
}

} // namespace
} // namespace vorkal
