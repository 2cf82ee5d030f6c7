/*
 * Checks the chooser's disk figures: the drive number taken from a path, the free and total
 * kilobytes as grouped text, and the bar for the used share. Byte counts go through
 * ComputeDiskFigures, and its bar values then pass through a real GaugeModel, so the tests compare
 * the percentage a user would read. Separate tests cover the scaling of totals too large for the
 * bar.
 */
#include "ui/logic/destination/DiskFigures.h"

#include <gtest/gtest.h>

#include "ui/logic/progress/GaugeModel.h"

namespace vorkal::ui {
namespace {

// 64-bit, so that products such as 16 * kTiB do not overflow an int.
constexpr int64_t kKiB = 1024;
constexpr int64_t kTiB = kKiB * kKiB * kKiB * kKiB;

// Just the first character counts: C is 67 - 64 = 3, and a backslash is 92 - 64 = 28.
TEST(DriveNumberTest, LetterCodeMinus64In8Bits) {
    EXPECT_EQ(DriveNumber("C:\\Apps"), 3);
    EXPECT_EQ(DriveNumber("A:\\"), 1);
    EXPECT_EQ(DriveNumber("c:\\"), 35); // the query adds 64 back: the same drive
    EXPECT_EQ(DriveNumber("@"), 0);
    EXPECT_EQ(DriveNumber("\\\\server\\share"), 28);
}

// The bar's text for the figures of a drive, through the same gauge the chooser uses.
std::string BarText(const DiskFigures& figures) {
    GaugeModel gauge;
    gauge.SetMaximum(figures.bar.maximum);
    gauge.SetPosition(figures.bar.position);
    return gauge.Text();
}

// Kilobytes are cut, not rounded: 1023 bytes free is 0 and 2047 in total is 1, so 1 of 1 is used,
// 100%. A failed query, -1, counts as 0, and more free than total space gives 0%, not a negative
// share.
TEST(ComputeDiskFiguresTest, KilobytesGroupedAndUsedShare) {
    const struct {
        const char* name;
        int64_t freeBytes;
        int64_t totalBytes;
        const char* freeText;
        const char* totalText;
        const char* bar;
    } cases[] = {
        {"quarter free", 250 * kKiB, 1000 * kKiB, "250", "1,000", "75%"},
        {"truncating division", 1023, 2047, "0", "1", "100%"},
        {"failed queries", -1, -1, "0", "0", "0%"},
        {"2 GB drive", 512 * kKiB * kKiB, 2 * kKiB * kKiB * kKiB, "524,288", "2,097,152", "75%"},
        {"empty drive", 40 * kKiB * kKiB, 40 * kKiB * kKiB, "40,960", "40,960", "0%"},
        {"exactly 2 TiB", kTiB, 2 * kTiB, "1,073,741,824", "2,147,483,648", "50%"},
        {"16 TiB, a quarter free", 4 * kTiB, 16 * kTiB, "4,294,967,296", "17,179,869,184", "75%"},
        {"free above total", 9 * kKiB, 4 * kKiB, "9", "4", "0%"},
    };
    for (const auto& c : cases) {
        const DiskFigures figures = ComputeDiskFigures(c.freeBytes, c.totalBytes);
        EXPECT_EQ(figures.freeText, c.freeText) << c.name;
        EXPECT_EQ(figures.totalText, c.totalText) << c.name;
        EXPECT_EQ(BarText(figures), c.bar) << c.name;
    }
}

// The total is the largest signed 32-bit value; the position is the used part, 2147483647 - 1000.
TEST(UsedShareBarTest, ValuesFitTheBarUnscaledBelow2TiB) {
    const BarValues bar = UsedShareBar(2147483647, 1000);
    EXPECT_EQ(bar.maximum, 2147483647);
    EXPECT_EQ(bar.position, 2147482647);
}

TEST(UsedShareBarTest, LargeDrivesAreScaledToFitAndKeepTheShare) {
    for (int64_t totalKb : {int64_t{2147483648}, int64_t{1} << 40, int64_t{1} << 62}) {
        const BarValues bar = UsedShareBar(totalKb, totalKb / 10);
        // 2147483648 is one too large for the bar, and a single halving gives exactly 1 << 30.
        EXPECT_GE(bar.maximum, 1 << 30) << totalKb; // halved no further than needed
        // A tenth is free, so 0.9 is used; the tolerance absorbs digits lost in scaling.
        EXPECT_NEAR(static_cast<double>(bar.position) / bar.maximum, 0.9, 1e-6) << totalKb;
    }
}

} // namespace
} // namespace vorkal::ui
