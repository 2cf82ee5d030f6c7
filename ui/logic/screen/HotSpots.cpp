/*
 * Holds the click areas of each screen and finds the one under a point. The tables and rectangles
 * are in 96-dpi units; HitTest scales an area to the display's dpi before comparing, so its x and
 * y are display pixels. Order within a table matters, since HitTest searches it from the back.
 */
#include "ui/logic/screen/HotSpots.h"

#include "ui/logic/Geometry.h"
#include "ui/logic/screen/DpiScale.h"

namespace vorkal::ui {

const std::vector<HotSpot>& HotSpotsOf(ScreenId screen) {
    // Built on the first call and kept until the program ends, so the reference returned here and
    // the pointer HitTest returns stay valid. The two flags are doubleClickRuns, then takesFocus.
    static const std::vector<HotSpot> welcome = {
        {HotSpotId::WelcomeNext, geometry::welcome::Next, true, false},
        {HotSpotId::WelcomeCancel, geometry::welcome::cancel, false, false},
    };
    static const std::vector<HotSpot> destination = {
        {HotSpotId::DestinationCancel, geometry::destination::cancel, false, false},
        {HotSpotId::DestinationNext, geometry::destination::Next, false, false},
        {HotSpotId::DestinationChange, geometry::destination::change, false, false},
        {HotSpotId::DestinationOkExit, geometry::destination::OkExit, false, false},
        {HotSpotId::DestinationClose, geometry::destination::Label1, false, false},
    };
    static const std::vector<HotSpot> chooser = {
        {HotSpotId::ChooserOk, geometry::chooser::ok, false, true},
        {HotSpotId::ChooserCancel, geometry::chooser::cancel, false, true},
    };
    static const std::vector<HotSpot> quit = {
        {HotSpotId::QuitYes, geometry::quit::Ok, false, false},
        {HotSpotId::QuitNo, geometry::quit::Label1, false, false},
    };
    switch (screen) {
    case ScreenId::Welcome:
        return welcome;
    case ScreenId::Destination:
        return destination;
    case ScreenId::Chooser:
        return chooser;
    case ScreenId::Quit:
        break;
    }
    return quit;
}

// Not scaled: for a denser display the caller has to pass the result through ScaleRect.
Rect PictureRect(ScreenId screen) {
    switch (screen) {
    case ScreenId::Welcome:
        return geometry::welcome::picture;
    case ScreenId::Destination:
        return geometry::destination::picture;
    case ScreenId::Chooser:
        return geometry::chooser::picture;
    case ScreenId::Quit:
        break;
    }
    return geometry::quit::picture;
}

Rect ClientRect(ScreenId screen) {
    switch (screen) {
    case ScreenId::Welcome:
        return geometry::welcome::client;
    case ScreenId::Destination:
        return geometry::destination::client;
    case ScreenId::Chooser:
        return geometry::chooser::client;
    case ScreenId::Quit:
        break;
    }
    return geometry::quit::client;
}

const HotSpot* HitTest(ScreenId screen, int x, int y, int dpi,
                       const std::function<bool(HotSpotId)>& isVisible) {
    const std::vector<HotSpot>& spots = HotSpotsOf(screen);
    // Goes backwards because later entries lie on top. A hidden area does not block: the search
    // goes on to those beneath it.
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        // The right and bottom edges lie outside: an area with left 10 and width 10 spans 20 to 40
        // at 192 dpi, so x = 39 hits and x = 40 does not.
        if (ScaleRect(spot->rect, dpi).Contains(x, y) && isVisible(spot->id)) {
            return &*spot;
        }
    }
    return nullptr;
}

} // namespace vorkal::ui
