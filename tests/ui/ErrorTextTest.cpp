#include "ui/logic/ErrorText.h"

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

TEST(ErrorBoxTextTest, FullStopAddedWhenMissing) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Stream read error", "Stream read error."},
        {"Cannot open file \"C:\\a.txt\". Access is denied.",
         "Cannot open file \"C:\\a.txt\". Access is denied."},
        {"I/O error 21", "I/O error 21."},
        {"Value must be between 0 and 2147483647", "Value must be between 0 and 2147483647."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

} // namespace
} // namespace vorkal::ui
