/*
 * Checks that GroupThousands puts commas into a string of digits, up to the largest signed 64-bit
 * number.
 */
#include "ui/logic/destination/Thousands.h"

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

TEST(GroupThousandsTest, CommaBetweenGroupsOfThreeFromTheRight) {
    // 999 and 1000 lie on either side of the first comma; 123456 must not start with one.
    const struct {
        const char* digits;
        const char* grouped;
    } cases[] = {
        {"", ""},
        {"0", "0"},
        {"12", "12"},
        {"999", "999"},
        {"1000", "1,000"},
        {"12345", "12,345"},
        {"123456", "123,456"},
        {"2097152", "2,097,152"}, // a 2 GB drive in kilobytes
        {"1000000000", "1,000,000,000"},
        {"9223372036854775807", "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupThousands(c.digits), c.grouped) << c.digits;
    }
}

} // namespace
} // namespace vorkal::ui
