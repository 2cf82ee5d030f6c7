/*
 * Checks the arithmetic of the progress gauge, which keeps its position between zero and the
 * maximum and shows it as a whole percent. The tests set the maximum before the position, because
 * a position is held to the maximum in force when it is set.
 */
#include "ui/logic/progress/GaugeModel.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/InstallError.h"

namespace vorkal::ui {
namespace {

// The percent is cut, not rounded, so 999 of 1000 stays at 99%. A maximum of zero gives 0% instead
// of a division by zero, and the largest values fail if position * 100 is worked out in 32 bits.
TEST(GaugeModelTest, TextIsTheTruncatedWholePercent) {
    const struct {
        int32_t maximum;
        int32_t position;
        const char* text;
    } cases[] = {
        {100, 0, "0%"},
        {100, 42, "42%"},
        {3, 2, "66%"},
        {1000, 999, "99%"},
        {1000, 1000, "100%"},
        {0, 0, "0%"},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), "100%"},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() / 2, "49%"},
    };
    for (const auto& c : cases) {
        GaugeModel gauge;
        gauge.SetMaximum(c.maximum);
        gauge.SetPosition(c.position);
        EXPECT_EQ(gauge.Text(), c.text) << c.maximum << " " << c.position;
    }
}

TEST(GaugeModelTest, PositionIsKeptBetweenZeroAndMaximum) {
    GaugeModel gauge;
    gauge.SetMaximum(50);
    gauge.SetPosition(80);
    EXPECT_EQ(gauge.Position(), 50);
    gauge.SetPosition(-5);
    EXPECT_EQ(gauge.Position(), 0);
    gauge.SetPosition(30);
    // Lowering the maximum below the position of 30 pulls the position down with it.
    gauge.SetMaximum(20);
    EXPECT_EQ(gauge.Position(), 20);
    EXPECT_EQ(gauge.Text(), "100%");
}

TEST(GaugeModelTest, NegativeMaximumIsRefusedAndChangesNothing) {
    GaugeModel gauge;
    gauge.SetMaximum(10);
    gauge.SetPosition(5);
    try {
        gauge.SetMaximum(-1);
        FAIL() << "a negative maximum was taken";
    } catch (const InstallError& error) {
        EXPECT_STREQ(error.what(), "Value must be between 0 and 2147483647");
    }
    EXPECT_EQ(gauge.Maximum(), 10);
    EXPECT_EQ(gauge.Position(), 5);
}

} // namespace
} // namespace vorkal::ui
