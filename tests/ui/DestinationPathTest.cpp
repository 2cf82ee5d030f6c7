#include "ui/logic/destination/DestinationPath.h"

#include <gtest/gtest.h>

namespace vorkal::ui {
namespace {

const std::string kFolder = "Vorkalindex";

TEST(InitialDestinationTest, DriveOfTheWindowsFolderPlusProductFolder) {
    EXPECT_EQ(InitialDestination("C:\\WINDOWS", kFolder), "C:\\Vorkalindex");
    EXPECT_EQ(InitialDestination("D:\\WINNT", kFolder), "D:\\Vorkalindex");
}

TEST(ParentOfDestinationTest, CutsTheProductFolderOff) {
    const struct {
        std::string destination;
        std::string parent;
    } cases[] = {
        {"C:\\Vorkalindex", "C:\\"},
        {"E:\\Apps\\Vorkalindex", "E:\\Apps\\"},
        {"D:\\\xd9\xbe\xd9\x88\xd8\xb4\xd9\x87\\Vorkalindex",
         "D:\\\xd9\xbe\xd9\x88\xd8\xb4\xd9\x87\\"},
        // Shorter than the product folder: the 8-bit start lies past the end, nothing is cut.
        {"D:\\x", "D:\\x"},
        // Only the count of characters matters, not what they are.
        {"C:\\Apps\\Elsewhere12", "C:\\Apps\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParentOfDestination(c.destination, kFolder), c.parent) << c.destination;
    }
}

TEST(ParentOfDestinationTest, PositionWrapsAt256Characters) {
    // 270 characters: the cut starts at (270 - 11 + 1) mod 256 = 4, so it removes characters 4
    // to 14 instead of the product folder.
    const std::string destination = "C:\\" + std::string(256, 'a') + kFolder;
    ASSERT_EQ(destination.size(), 270u);
    EXPECT_EQ(ParentOfDestination(destination, kFolder),
              destination.substr(0, 3) + destination.substr(14));
}

TEST(DestinationFromChosenTest, AppendsBackslashAndProductFolder) {
    const struct {
        std::string chosen;
        std::string destination;
    } cases[] = {
        {"D:\\", "D:\\Vorkalindex"},
        {"D:\\Apps", "D:\\Apps\\Vorkalindex"},
        {"E:\\Apps\\", "E:\\Apps\\Vorkalindex"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DestinationFromChosen(c.chosen, kFolder), c.destination) << c.chosen;
    }
}

TEST(DestinationFromChosenTest, RefusesAPathWithASpace) {
    for (const char* chosen : {"C:\\Program Files", "C:\\a b\\c", " C:\\", "C:\\Apps "}) {
        EXPECT_FALSE(DestinationFromChosen(chosen, kFolder).has_value()) << chosen;
    }
}

} // namespace
} // namespace vorkal::ui
