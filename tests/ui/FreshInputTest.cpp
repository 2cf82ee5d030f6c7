#include "ui/logic/FreshInput.h"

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
    EXPECT_FALSE(input.TakesPress(2200));
}

struct KeyCase {
    std::string name;
    int key;
    bool wentDownHere;
    bool repeated;
    bool taken;
};

class FreshKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(FreshKeyTest, AutoRepeatCountsOnlyForAKeyThatWentDownOnThisScreen) {
    const KeyCase& c = GetParam();
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    if (c.wentDownHere) {
        input.KeyDown(c.key, false);
        input.KeyDown(c.key, true);
    }
    EXPECT_EQ(input.TakesKey(c.key, c.repeated), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FreshKeyTest,
    testing::Values(KeyCase{"EnterPressedHere", kVirtualKeyReturn, true, false, true},
                    KeyCase{"EnterPressedAfterTheShowing", kVirtualKeyReturn, false, false, true},
                    KeyCase{"EnterHeldHere", kVirtualKeyReturn, true, true, true},
                    KeyCase{"EnterHeldSinceTheScreenBefore", kVirtualKeyReturn, false, true, false},
                    KeyCase{"EscHeldHere", kVirtualKeyEscape, true, true, true},
                    KeyCase{"EscHeldSinceTheScreenBefore", kVirtualKeyEscape, false, true, false},
                    KeyCase{"OtherKeyHeld", 'A', false, true, true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(FreshInputTest, EnterDownHereDoesNotLetAHeldEscThrough) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    input.KeyDown(kVirtualKeyReturn, false);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyEscape, true));
}

TEST(FreshInputTest, AKeyReleasedAndAShowingBothEndItsPressHere) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    input.KeyDown(kVirtualKeyReturn, false);
    input.KeyUp(kVirtualKeyReturn);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyReturn, true));

    input.KeyDown(kVirtualKeyEscape, false);
    input.Shown(100, kDoubleClickTime);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyEscape, true));
}

TEST(FreshInputTest, ARepeatedDownDoesNotCountAsADownHere) {
    FreshInput input;
    input.Shown(0, kDoubleClickTime);
    input.KeyDown(kVirtualKeyReturn, true);
    EXPECT_FALSE(input.TakesKey(kVirtualKeyReturn, true));
}

} // namespace
} // namespace vorkal::ui
