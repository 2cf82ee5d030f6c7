/*
 * Checks how lengths, rectangles, pictures and mouse positions designed at 96 dpi are carried over
 * to other display scales. Lengths are rounded first, then rectangles are built on the same
 * rounding, and a picture size is led back to its design size. The final table joins these rules
 * in HitTest, which must find a button at the place where the scaled picture draws it.
 */
#include "ui/logic/screen/DpiScale.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "assets/resource.h"

namespace vorkal::ui {
namespace {

struct LengthCase {
    const char* name;
    int length;
    int dpi;
    int expected;
};

class ScaleLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(ScaleLengthTest, RoundsToTheNearestPixel) {
    EXPECT_EQ(ScaleLength(GetParam().length, GetParam().dpi), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ScaleLengthTest,
    testing::Values(LengthCase{"PictureWidthAt100", 475, 96, 475},
                    LengthCase{"PictureWidthAt125", 475, 120, 594}, // 593.75
                    LengthCase{"PictureWidthAt150", 475, 144, 713}, // 712.5, half up
                    LengthCase{"PictureWidthAt200", 475, 192, 950},
                    LengthCase{"PictureHeightAt200", 482, 192, 964},
                    LengthCase{"WelcomeWidthAt200", 792, 192, 1584},
                    LengthCase{"ItemHeightAt150", 17, 144, 26},            // 25.5
                    LengthCase{"FontAt125", 11, 120, 14},                  // 13.75
                    LengthCase{"FontAt175", 13, 168, 23},                  // 22.75
                    LengthCase{"NegativeHalvesAwayFromZero", -3, 144, -5}, // -4.5
                    LengthCase{"Zero", 0, 192, 0}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST(ScaleRectTest, DoublesEveryEdgeAt200Percent) {
    const Rect next = ScaleRect({413, 450, 84, 23}, 192);
    EXPECT_EQ(next.left, 826);
    EXPECT_EQ(next.top, 900);
    EXPECT_EQ(next.width, 168);
    EXPECT_EQ(next.height, 46);
}

// At 150% a rectangle of odd position and width: scaling the size apart from the position would
// leave a gap or an overlap of a pixel between neighbours.
TEST(ScaleRectTest, NeighboursStillMeetAndNoneGrowsOverTheOther) {
    // Both edges are scaled, and the width is their difference. At 144 dpi, left 1 and width 1
    // give edges 1.5 and 3, rounded to 2 and 3. Scaling the width alone would give 2 and a right
    // edge of 4, one pixel over the neighbour that starts at 3.
    for (int dpi : {96, 120, 144, 168, 192, 240}) {
        for (int left = 0; left < 8; ++left) {
            for (int width = 1; width < 8; ++width) {
                const Rect first = ScaleRect({left, 1, width, 3}, dpi);
                const Rect second = ScaleRect({left + width, 1, 5, 3}, dpi);
                EXPECT_EQ(first.Right(), second.left) << dpi << " " << left << " " << width;
            }
        }
    }
}

struct PictureScaleCase {
    const char* name;
    int dpi;
    int expected;
};

class PictureScaleTest : public testing::TestWithParam<PictureScaleCase> {};

// 97 dpi is just over 101% and already takes the 125% picture; 168 dpi is 175% and takes 200%.
// Above 200% the largest picture is used.
TEST_P(PictureScaleTest, IsTheNearestAtOrAboveTheDisplays) {
    EXPECT_EQ(PictureScaleFor(GetParam().dpi), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PictureScaleTest,
    testing::Values(PictureScaleCase{"Below100", 72, 100}, PictureScaleCase{"At100", 96, 100},
                    PictureScaleCase{"JustAbove100", 97, 125}, PictureScaleCase{"At125", 120, 125},
                    PictureScaleCase{"JustAbove125", 121, 150}, PictureScaleCase{"At150", 144, 150},
                    PictureScaleCase{"At175", 168, 200}, PictureScaleCase{"At200", 192, 200},
                    PictureScaleCase{"Beyond200", 288, 200}),
    [](const testing::TestParamInfo<PictureScaleCase>& info) {
        // GoogleTest accepts letters, digits and underscores in these names, and they must be
        // unique within the table.
        return std::string(info.param.name);
    });

// The caller passes the identifier of the 100% picture, which also comes back unchanged for scale
// 100.
TEST(PictureResourceTest, EachScaleHasItsResourceBlock) {
    EXPECT_EQ(PictureResourceAt(IDR_WELCOME, 100), IDR_WELCOME);
    EXPECT_EQ(PictureResourceAt(IDR_QUIT, 125), IDR_QUIT_125);
    EXPECT_EQ(PictureResourceAt(IDR_CHOOSER, 150), IDR_CHOOSER_150);
    EXPECT_EQ(PictureResourceAt(IDR_FINISHED, 200), IDR_FINISHED_200);
    EXPECT_EQ(PictureResourceAt(IDR_DESTINATION, 200), IDR_DESTINATION_200);
}

// A picture drawn at a scale has its size at 100% rounded: the program finds the size at 100%
// again from the decoded picture.
TEST(DesignLengthTest, UndoesTheScaleOfEveryPicture) {
    for (int percent : kPictureScales) {
        // The division leaves no remainder for these scales: 125% is 120 dpi and 150% is 144.
        const int dpi = percent * kDesignDpi / 100;
        // Length 1 is the tightest case: at 150% it becomes 1.5, rounded to 2, and 2 / 1.5 = 1.33
        // must round back to 1.
        for (int length : {475, 482, 792, 1, 17}) {
            EXPECT_EQ(DesignLength(ScaleLength(length, dpi), percent), length)
                << length << " at " << percent << "%";
        }
    }
}

struct HitCase {
    const char* name;
    ScreenId screen;
    int x, y, dpi;
    // Empty when the point must hit no hot-spot.
    std::optional<HotSpotId> expected;
};

class ScaledHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(ScaledHitTest, FindsTheHotSpotWhereThePictureDrawsItsButton) {
    const HitCase& c = GetParam();
    // The predicate declares every hot-spot visible, so the result depends on the position and the
    // scale alone.
    const HotSpot* hit = HitTest(c.screen, c.x, c.y, c.dpi, [](HotSpotId) { return true; });
    if (!c.expected) {
        EXPECT_EQ(hit, nullptr);
    } else {
        // ASSERT ends the test here on a null pointer, before the next line reads through it.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->id, *c.expected);
    }
}

// At 192 dpi the welcome Next spans 826 to 993 across and 900 to 945 down; its right edge, (413 +
// 84) * 2 = 994, is already outside. The point 415, 452 would hit at 100% but misses here. At 144
// dpi the quit screen's Yes begins at row 318 * 1.5 = 477, so row 476 misses.
INSTANTIATE_TEST_SUITE_P(
    Points, ScaledHitTest,
    testing::Values(
        // The welcome Next lies at 413, 450, 84 x 23 at 100%.
        HitCase{"WelcomeNextAt200", ScreenId::Welcome, 826, 900, 192, HotSpotId::WelcomeNext},
        HitCase{"WelcomeNextLastPixelAt200", ScreenId::Welcome, 993, 945, 192,
                HotSpotId::WelcomeNext},
        HitCase{"WelcomeNextRightEdgeAt200", ScreenId::Welcome, 994, 920, 192, std::nullopt},
        HitCase{"WelcomeNextAt100PositionOn200", ScreenId::Welcome, 415, 452, 192, std::nullopt},
        HitCase{"QuitYesAt150", ScreenId::Quit, 387, 477, 144, HotSpotId::QuitYes},
        HitCase{"QuitYesAbove150", ScreenId::Quit, 387, 476, 144, std::nullopt},
        HitCase{"ChooserCancelAt125", ScreenId::Chooser, 204, 500, 120, HotSpotId::ChooserCancel},
        HitCase{"DestinationChangeAt200", ScreenId::Destination, 130, 460, 192,
                HotSpotId::DestinationChange}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorkal::ui
