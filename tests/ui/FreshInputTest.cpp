/*
 * Checks which mouse presses and keys FreshInput lets a screen act on, so that a double-click or a
 * held key begun on one screen does not set off something on the next. Shown starts a screen's
 * time, KeyDown and KeyUp report what the keyboard does, and TakesPress and TakesKey answer
 * whether an input counts. The tests pass in each time as a tick value, so nothing waits on a real
 * clock.
 */
#include "ui/logic/screen/FreshInput.h"

#include <gtest/gtest.h>

#include <string>

namespace vorkal::ui {
namespace {

constexpr uint32_t kDoubleClickTime = 500;

struct PressCase {
    std::string name;
    uint32_t shownAt;
    uint32_t pressAt;
    bool taken;
};

class FreshPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(FreshPressTest, APressCountsOnlyWhenItCannotBelongToTheScreenBefore) {
    const PressCase& c = GetParam();
    FreshInput input;
    input.Shown(c.shownAt, kDoubleClickTime);
    EXPECT_EQ(input.TakesPress(c.pressAt), c.taken);
}

// The limit itself is taken: shown at 10000, a press at 10499 is refused and one at 10500 counts.
// The last two rows cross the wrap of the 32-bit tick: 0xFFFFFFF0 lies 21 ticks before 5, and 600
// lies 856 ticks after 0xFFFFFF00. Comparing the values as plain numbers would order both pairs
// the wrong way round.
INSTANTIATE_TEST_SUITE_P(
    Presses, FreshPressTest,
    testing::Values(PressCase{"BeforeTheShowing", 10000, 9990, false},
                    PressCase{"AtTheShowing", 10000, 10000, false},
                    PressCase{"SecondHalfOfADoubleClick", 10000, 10180, false},
                    PressCase{"JustWithinTheDoubleClickTime", 10000, 10499, false},
                    PressCase{"AtTheEndOfTheDoubleClickTime", 10000, 10500, true},
                    PressCase{"LongAfter", 10000, 70000, true},
                    PressCase{"BeforeTheShowingAcrossTheTickWrap", 5, 0xFFFFFFF0u, false},
                    PressCase{"AfterTheShowingAcrossTheTickWrap", 0xFFFFFF00u, 600, true}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST(FreshInputTest, AShowingForgetsAPressOfTheScreenBefore) {
    FreshInput input;
    input.Shown(1000, kDoubleClickTime);
    EXPECT_TRUE(input.TakesPress(2000));
    input.Shown(2100, kDoubleClickTime);
    // 2200 is 1200 ticks after the first showing but only 100 after the second, and the second is
    // the one that counts.
    EXPECT_FALSE(input.TakesPress(2200));
}

// Shown at 0; a key pressed at kLater is the user's answer to the screen.
constexpr uint32_t kLater = 2000;

struct KeyCase {
    std::string name;
    int key;
    // False means that the screen is never told of the key going down, as when it was already held
    // at the showing.
    bool wentDownHere;
    // Time of the first key-down; the test derives its repeat and its question to TakesKey from
    // it.
    uint32_t pressedAt;
    bool repeated;
    bool taken;
};

class FreshKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(FreshKeyTest, AKeyCountsOnlyWhenItWasPressedForThisScreen) {
    const KeyCase& c = GetParam();
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    // The question comes 700 ticks after the press, past the double-click time on its own. A press
    // at 100 is asked about at 800 and must still be refused, so the first key-down's time
    // decides, and the repeat at 700 must not replace it.
    if (c.wentDownHere) {
        input.KeyDown(c.key, false, c.pressedAt);
        input.KeyDown(c.key, true, c.pressedAt + 600);
    }
    EXPECT_EQ(input.TakesKey(c.key, c.repeated, c.pressedAt + 700), c.taken);
}

// A repeat counts only when the key went down on this screen, and late enough. A key whose going
// down was not seen counts only when it is no repeat.
INSTANTIATE_TEST_SUITE_P(
    Keys, FreshKeyTest,
    testing::Values(
        KeyCase{"EnterPressedHere", kVirtualKeyReturn, true, kLater, false, true},
        KeyCase{"EnterPressedAfterTheShowing", kVirtualKeyReturn, false, kLater, false, true},
        KeyCase{"EnterHeldHere", kVirtualKeyReturn, true, kLater, true, true},
        KeyCase{"EnterHeldSinceTheScreenBefore", kVirtualKeyReturn, false, kLater, true, false},
        // Enter pressed twice in a row: the second press comes a moment after the first showed
        // this screen, and neither it nor its repeat counts.
        KeyCase{"EnterPressedAgainAMomentAfterTheShowing", kVirtualKeyReturn, true, 100, false,
                false},
        KeyCase{"EnterPressedAgainAndHeld", kVirtualKeyReturn, true, 100, true, false},
        KeyCase{"EnterAtTheEndOfTheDoubleClickTime", kVirtualKeyReturn, true, 500, false, true},
        KeyCase{"EscHeldHere", kVirtualKeyEscape, true, kLater, true, true},
        KeyCase{"EscHeldSinceTheScreenBefore", kVirtualKeyEscape, false, kLater, true, false},
        KeyCase{"BackspacePressedAMomentAfterTheShowing", 0x08, true, 200, false, false},
        KeyCase{"F4PressedAMomentAfterTheShowing", 0x73, true, 200, false, false},
        KeyCase{"F4PressedHere", 0x73, true, kLater, false, true},
        KeyCase{"OtherKeyHeldSinceTheScreenBefore", 'A', false, kLater, true, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// A character whose key-down this screen did not see counts by its own time.
TEST(FreshInputTest, ACharacterWithoutItsKeyDownCountsByItsTime) {
    FreshInput input;
    input.Shown(1000, kDoubleClickTime);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyReturn, false, 1100));
    EXPECT_TRUE(input.TakesKey(kVirtualKeyReturn, false, 1600));
}

// Presses are remembered key by key, so Enter's key-down must not vouch for a repeat of Escape.
TEST(FreshInputTest, EnterDownHereDoesNotLetAHeldEscThrough) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    input.KeyDown(kVirtualKeyReturn, false, kLater);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyEscape, true, kLater));
}

TEST(FreshInputTest, AKeyReleasedAndAShowingBothEndItsPressHere) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    input.KeyDown(kVirtualKeyReturn, false, kLater);
    input.KeyUp(kVirtualKeyReturn);
    // The release has dropped the remembered press, so a repeat has nothing left to rest on.
    EXPECT_FALSE(input.TakesKey(kVirtualKeyReturn, true, kLater));

    input.KeyDown(kVirtualKeyEscape, false, kLater);
    input.Shown(kLater + 100, kDoubleClickTime);
    // Asked 1900 ticks after the second showing, well past the double-click time, so the refusal
    // can only come from that showing having dropped Escape's key-down.
    EXPECT_FALSE(input.TakesKey(kVirtualKeyEscape, true, kLater + 2000));
}

TEST(FreshInputTest, ARepeatedDownDoesNotCountAsADownHere) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    // The second argument marks a repeat: the key was already held, so this must not be remembered
    // as a press made here.
    input.KeyDown(kVirtualKeyReturn, true, kLater);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyReturn, true, kLater));
}

// A key pressed too soon and pressed again later counts the second time.
TEST(FreshInputTest, AKeyPressedAgainLaterCounts) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    input.KeyDown(kVirtualKeyReturn, false, 100);
    input.KeyUp(kVirtualKeyReturn);
    input.KeyDown(kVirtualKeyReturn, false, 900);
    EXPECT_TRUE(input.TakesKey(kVirtualKeyReturn, false, 900));
}

} // namespace
} // namespace vorkal::ui
