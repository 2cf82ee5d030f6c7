/*
 * Holds the clickable rectangles of each screen and finds the one under a point. HitTest walks the
 * list that HotSpotsOf returns and asks the caller's isVisible only about spots that contain the
 * point.
 */
#include "ui/logic/HotSpots.h"

namespace vorkal::ui {

const std::vector<HotSpot>& HotSpotsOf(ScreenId screen) {
    // Static, so the returned reference and the pointers HitTest hands out stay valid after the
    // call.
    static const std::vector<HotSpot> welcome = {
        {HotSpotId::WelcomeNext, {413, 450, 84, 23}, true},
        {HotSpotId::WelcomeCancel, {208, 75, 16, 12}, false},
    };
    // DestinationNext and DestinationOkExit start at the same corner and differ by 1 in height, so
    // isVisible has to tell them apart.
    static const std::vector<HotSpot> destination = {
        {HotSpotId::DestinationCancel, {137, 449, 83, 24}, false},
        {HotSpotId::DestinationNext, {256, 450, 81, 23}, false},
        {HotSpotId::DestinationChange, {55, 219, 29, 20}, false},
        {HotSpotId::DestinationOkExit, {256, 450, 81, 24}, false},
        {HotSpotId::DestinationClose, {48, 75, 19, 12}, false},
    };
    static const std::vector<HotSpot> chooser = {
        {HotSpotId::ChooserOk, {239, 399, 67, 21}, false},
        {HotSpotId::ChooserCancel, {163, 400, 67, 18}, false},
    };
    static const std::vector<HotSpot> quit = {
        {HotSpotId::QuitYes, {258, 318, 80, 21}, false},
        {HotSpotId::QuitNo, {141, 318, 79, 22}, false},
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

Rect PictureRect(ScreenId screen) {
    const int left = screen == ScreenId::Welcome ? (792 - kPictureWidth) / 2 : 0;
    return {left, 0, kPictureWidth, kPictureHeight};
}

const HotSpot* HitTest(ScreenId screen, int x, int y,
                       const std::function<bool(HotSpotId)>& isVisible) {
    const std::vector<HotSpot>& spots = HotSpotsOf(screen);
    // Backwards, so where visible spots overlap the one listed later wins.
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        if (spot->rect.Contains(x, y) && isVisible(spot->id)) {
            return &*spot;
        }
    }
    return nullptr;
}

} // namespace vorkal::ui
