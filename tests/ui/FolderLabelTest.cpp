/*
 * Checks how ShortenFolderLabel fits a folder path into a width by putting dots in place of
 * leading folders. The caller passes the function that measures a text, so the tests can count
 * characters or use made-up widths.
 */
#include "ui/logic/destination/FolderLabel.h"

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

int CharacterCount(const std::string& text) {
    return static_cast<int>(text.size());
}

TEST(ShortenFolderLabelTest, LeadingFolderNamesGiveWayToDots) {
    const std::string folder = "C:\\Program\\Vendor\\Product\\Current"; // 33 characters
    // A label serves down to its own length: the one starting at Vendor has 29 characters, so it
    // holds from 32 to 29 and loses Vendor at 28.
    const struct {
        int width;
        const char* label;
    } cases[] = {
        {33, "C:\\Program\\Vendor\\Product\\Current"},
        {32, "C:\\...\\Vendor\\Product\\Current"},
        {29, "C:\\...\\Vendor\\Product\\Current"},
        {28, "C:\\...\\Product\\Current"},
        {22, "C:\\...\\Product\\Current"},
        {21, "C:\\...\\Current"},
        {14, "C:\\...\\Current"},
        {13, "...\\Current"}, // in the extreme the drive goes too
        {3, "...\\Current"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenFolderLabel(folder, c.width, CharacterCount), c.label) << c.width;
    }
}

TEST(ShortenFolderLabelTest, RootAndSingleFolder) {
    EXPECT_EQ(ShortenFolderLabel("C:\\", 1, CharacterCount), "C:\\");
    EXPECT_EQ(ShortenFolderLabel("C:\\LongFolderName", 20, CharacterCount), "C:\\LongFolderName");
    // The last folder name is never cut, even though this label's 18 characters exceed the width
    // of 10.
    EXPECT_EQ(ShortenFolderLabel("C:\\LongFolderName", 10, CharacterCount), "...\\LongFolderName");
}

TEST(ShortenFolderLabelTest, MeasuresWithTheGivenWidths) {
    // Dots are narrow, letters wide: the measure decides, not the character count.
    const auto width = [](const std::string& text) {
        int sum = 0;
        for (char c : text) {
            sum += c == '.' ? 1 : 10;
        }
        return sum;
    };
    // The full path measures 80, too wide for 70. The label is one character longer but measures
    // 63.
    EXPECT_EQ(ShortenFolderLabel("C:\\aa\\bb", 70, width), "C:\\...\\bb");
}

} // namespace
} // namespace vorkal::ui
