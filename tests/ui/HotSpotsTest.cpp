/*
 * Checks the clickable areas laid over the screens' pictures: that they lie within their picture,
 * that HitTest finds the right one for a point, and that the double-click and focus flags are set
 * on the right ones. HitTest asks a filter which hot-spots are showing, because some of them share
 * a place, and it returns null where nothing is hit. The tests pass kDesignDpi, so their points
 * are in the pictures' own pixels.
 */
#include "ui/logic/screen/HotSpots.h"

#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "ui/logic/screen/DpiScale.h"

namespace vorkal::ui {
namespace {

// Hides nothing, so HitTest weighs each hot-spot of the screen.
bool AllVisible(HotSpotId) {
    return true;
}

TEST(HotSpotsTest, EveryHotSpotLiesOnItsScreensPicture) {
    for (ScreenId screen :
         {ScreenId::Welcome, ScreenId::Destination, ScreenId::Chooser, ScreenId::Quit}) {
        const Rect picture = PictureRect(screen);
        for (const HotSpot& spot : HotSpotsOf(screen)) {
            EXPECT_GE(spot.rect.left, picture.left);
            EXPECT_GE(spot.rect.top, picture.top);
            // Right and Bottom are the first column and row outside a rectangle, so a hot-spot may
            // end exactly where its picture does.
            EXPECT_LE(spot.rect.Right(), picture.Right());
            EXPECT_LE(spot.rect.Bottom(), picture.Bottom());
        }
    }
}

TEST(HotSpotsTest, WelcomePictureIsCentredIn792Pixels) {
    // This offset is what the welcome cases of the hit test add to a position on the picture: 158
    // + 255 = 413.
    EXPECT_EQ(PictureRect(ScreenId::Welcome).left, 158);
    EXPECT_EQ(PictureRect(ScreenId::Quit).left, 0);
}

TEST(HitTestTest, FindsTheHotSpotUnderThePoint) {
    // A hot-spot takes its left and top edges but not its right one. The welcome Next starts at
    // (413, 450): x = 496 still hits it, while x = 497 or y = 449 misses.
    const struct {
        ScreenId screen;
        int x, y;
        std::optional<HotSpotId> expected;
    } cases[] = {
        // The welcome Next lies on the picture's Next button at picture position 255, 450.
        {ScreenId::Welcome, 158 + 255, 450, HotSpotId::WelcomeNext},
        {ScreenId::Welcome, 413 + 83, 450 + 22, HotSpotId::WelcomeNext},
        {ScreenId::Welcome, 413 + 84, 450, std::nullopt}, // right edge is outside
        {ScreenId::Welcome, 413, 449, std::nullopt},
        {ScreenId::Welcome, 210, 80, HotSpotId::WelcomeCancel},
        {ScreenId::Destination, 60, 225, HotSpotId::DestinationChange},
        {ScreenId::Destination, 150, 460, HotSpotId::DestinationCancel},
        {ScreenId::Destination, 50, 80, HotSpotId::DestinationClose},
        {ScreenId::Chooser, 240, 400, HotSpotId::ChooserOk},
        {ScreenId::Chooser, 170, 410, HotSpotId::ChooserCancel},
        {ScreenId::Chooser, 210, 80, std::nullopt}, // the dimmed close button has none
        {ScreenId::Quit, 300, 330, HotSpotId::QuitYes},
        {ScreenId::Quit, 150, 339, HotSpotId::QuitNo},
        {ScreenId::Quit, 239, 330, std::nullopt}, // between Yes and No
    };
    for (const auto& c : cases) {
        const HotSpot* hit = HitTest(c.screen, c.x, c.y, kDesignDpi, AllVisible);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr) << c.x << "," << c.y;
        } else {
            // Stops the test on a missed hit, since the next line reads through the pointer.
            ASSERT_NE(hit, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(hit->id, *c.expected) << c.x << "," << c.y;
        }
    }
}

TEST(HitTestTest, HiddenHotSpotsAreSkippedAndLaterOnesLieOnTop) {
    // Next and OkExit share the Finish/Next button; OkExit is shown only when Next is hidden.
    const auto beforeFinish = [](HotSpotId id) { return id != HotSpotId::DestinationOkExit; };
    // Once finished, Cancel is hidden as well, and nothing takes over its place.
    const auto afterFinish = [](HotSpotId id) {
        return id != HotSpotId::DestinationNext && id != HotSpotId::DestinationCancel;
    };
    EXPECT_EQ(HitTest(ScreenId::Destination, 260, 455, kDesignDpi, beforeFinish)->id,
              HotSpotId::DestinationNext);
    EXPECT_EQ(HitTest(ScreenId::Destination, 260, 455, kDesignDpi, afterFinish)->id,
              HotSpotId::DestinationOkExit);
    // With both showing, OkExit wins only because it comes later among the screen's hot-spots, so
    // reordering them changes which one a click reaches.
    EXPECT_EQ(HitTest(ScreenId::Destination, 260, 455, kDesignDpi, AllVisible)->id,
              HotSpotId::DestinationOkExit);
    // OkExit is a pixel taller than Next.
    EXPECT_EQ(HitTest(ScreenId::Destination, 260, 473, kDesignDpi, beforeFinish), nullptr);
    // The point that hits Cancel when all are showing finds nothing once the filter hides it.
    EXPECT_EQ(HitTest(ScreenId::Destination, 150, 460, kDesignDpi, afterFinish), nullptr);
}

TEST(HitTestTest, OnlyTheWelcomeNextRunsOnDoubleClick) {
    for (ScreenId screen :
         {ScreenId::Welcome, ScreenId::Destination, ScreenId::Chooser, ScreenId::Quit}) {
        for (const HotSpot& spot : HotSpotsOf(screen)) {
            // Comparing the flag with the id test checks both directions: WelcomeNext must have
            // it, and the others on these four screens must not.
            EXPECT_EQ(spot.doubleClickRuns, spot.id == HotSpotId::WelcomeNext);
        }
    }
}

// The chooser's drawn buttons are reached by Tab beside its drive box and folder list; the
// other screens are driven by their keys, and their buttons never hold the focus.
TEST(HotSpotsTest, OnlyTheChoosersDrawnButtonsTakeTheFocus) {
    const struct {
        ScreenId screen;
        HotSpotId id;
        bool takesFocus;
    } cases[] = {
        {ScreenId::Welcome, HotSpotId::WelcomeNext, false},
        {ScreenId::Welcome, HotSpotId::WelcomeCancel, false},
        {ScreenId::Destination, HotSpotId::DestinationCancel, false},
        {ScreenId::Destination, HotSpotId::DestinationNext, false},
        {ScreenId::Destination, HotSpotId::DestinationChange, false},
        {ScreenId::Destination, HotSpotId::DestinationOkExit, false},
        {ScreenId::Destination, HotSpotId::DestinationClose, false},
        {ScreenId::Chooser, HotSpotId::ChooserOk, true},
        {ScreenId::Chooser, HotSpotId::ChooserCancel, true},
        {ScreenId::Quit, HotSpotId::QuitYes, false},
        {ScreenId::Quit, HotSpotId::QuitNo, false},
    };
    // Counts the cases whose hot-spot was met. One missing from its screen would run no
    // expectation in the inner loop and pass unnoticed, and one listed twice would also upset the
    // total of 11.
    size_t found = 0;
    for (const auto& c : cases) {
        for (const HotSpot& spot : HotSpotsOf(c.screen)) {
            if (spot.id == c.id) {
                EXPECT_EQ(spot.takesFocus, c.takesFocus) << static_cast<int>(c.id);
                ++found;
            }
        }
    }
    EXPECT_EQ(found, std::size(cases)) << "a hot-spot is missing from its screen";
}

} // namespace
} // namespace vorkal::ui
