/*
 * Checks which controls the destination screen shows in each of its modes. Every table row names a
 * mode and a Windows major version, and the set that ControlsOf returns for them is compared with
 * the expected one field by field.
 */
#include "ui/logic/destination/DestinationMode.h"

#include <gtest/gtest.h>

#include <string>

namespace vorkal::ui {
namespace {

// The table varies windowsMajor just for the finished mode: with 4 the wait caption stays, with 5
// it goes.
struct ModeCase {
    std::string name;
    DestinationMode mode;
    uint8_t windowsMajor;
    // Filled by position from ten bare booleans, so reordering the fields of DestinationControls
    // would change the meaning of every row without a compile error.
    DestinationControls expected;
};

// Separate checks let a failure name the control that differs. A field added to
// DestinationControls needs its own line here, or a wrong value in it goes unnoticed.
void ExpectSame(const DestinationControls& actual, const DestinationControls& expected) {
    EXPECT_EQ(actual.destinationPicture, expected.destinationPicture);
    EXPECT_EQ(actual.finishedPicture, expected.finishedPicture);
    EXPECT_EQ(actual.path, expected.path);
    EXPECT_EQ(actual.group, expected.group);
    EXPECT_EQ(actual.wait, expected.wait);
    EXPECT_EQ(actual.gauge, expected.gauge);
    EXPECT_EQ(actual.fileName, expected.fileName);
    EXPECT_EQ(actual.next, expected.next);
    EXPECT_EQ(actual.previous, expected.previous);
    EXPECT_EQ(actual.finish, expected.finish);
}

class DestinationModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(DestinationModeTest, EachModeShowsItsControls) {
    const ModeCase& c = GetParam();
    ExpectSame(ControlsOf(c.mode, c.windowsMajor), c.expected);
}

// Fields: destination picture, finished picture, path, group, wait, bar, file name, Next,
// Previous, Finish.
INSTANTIATE_TEST_SUITE_P(
    Modes, DestinationModeTest,
    testing::Values(ModeCase{"Destination",
                             DestinationMode::Destination,
                             5,
                             {true, false, true, true, false, false, true, true, true, false}},
                    ModeCase{"Installing",
                             DestinationMode::Installing,
                             5,
                             {true, false, true, true, true, true, true, false, false, false}},
                    ModeCase{"FinishedOnWindows2000AndLater",
                             DestinationMode::Finished,
                             5,
                             {false, true, false, false, false, false, false, false, false, true}},
                    ModeCase{"FinishedOnWindows98KeepsTheWaitCaption",
                             DestinationMode::Finished,
                             4,
                             {false, true, false, false, true, false, false, false, false, true}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal::ui
