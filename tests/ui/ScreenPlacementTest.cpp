/*
 * Checks where windows are placed: centred in a monitor's work area, or laid over the window that
 * opened them so that their pictures coincide.
 */
#include "ui/logic/screen/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace vorkal::ui {
namespace {

struct CentreCase {
    std::string name;
    Rect workArea;
    int width;
    int height;
    Point expected;
};

class CentredInTest : public testing::TestWithParam<CentreCase> {};

TEST_P(CentredInTest, TheWindowLiesInTheMiddleOfTheWorkArea) {
    const CentreCase& c = GetParam();
    EXPECT_EQ(CentredIn(c.workArea, c.width, c.height), c.expected);
}

// Rectangles are left, top, width and height. Half the spare room is added to the corner, rounded
// down: 40 + (728 - 482) / 2 = 163, and (1024 - 475) / 2 gives 274. A window larger than the area
// starts at its corner, not before it.
INSTANTIATE_TEST_SUITE_P(
    Placements, CentredInTest,
    testing::Values(
        CentreCase{"PrimaryMonitor", {0, 0, 1024, 768}, 792, 482, {116, 143}},
        // A taskbar at the top moves the work area's top down.
        CentreCase{"TaskbarOnTop", {0, 40, 1024, 728}, 475, 482, {274, 163}},
        CentreCase{"SecondMonitorOnTheRight", {1920, 0, 1280, 1024}, 475, 482, {2322, 271}},
        CentreCase{"MonitorLeftOfThePrimary", {-1280, 0, 1280, 1024}, 475, 482, {-878, 271}},
        CentreCase{"LargerThanTheWorkArea", {100, 50, 640, 440}, 792, 482, {100, 50}}),
    [](const testing::TestParamInfo<CentreCase>& info) { return info.param.name; });

TEST(OverOpenerTest, TheQuitConfirmationsPictureLiesOnTheWelcomePicture) {
    // The welcome screen draws its picture 158 pixels in; the confirmation's has a 2-pixel margin.
    const Point welcome = {116, 143};
    const Point quit = OverOpener(welcome, PictureRect(ScreenId::Welcome), {2, 2, 475, 482});
    EXPECT_EQ(quit, (Point{116 + 158 - 2, 143 - 2}));
}

// Holds only while both screens have their picture at the same offset, so that the two offsets
// cancel out.
TEST(OverOpenerTest, TheChooserLiesExactlyOnTheDestinationScreen) {
    const Point destination = {2322, 271};
    EXPECT_EQ(
        OverOpener(destination, PictureRect(ScreenId::Destination), PictureRect(ScreenId::Chooser)),
        destination);
}

} // namespace
} // namespace vorkal::ui
