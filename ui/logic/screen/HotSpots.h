// The hot-spots of each screen: transparent, fixed-size click areas over the drawn buttons.
#pragma once

#include <functional>
#include <vector>

namespace vorkal::ui {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Contains(int x, int y) const {
        return x >= left && x < Right() && y >= top && y < Bottom();
    }
};

enum class ScreenId { Welcome, Destination, Chooser, Quit };

enum class HotSpotId {
    WelcomeNext,       // Form1.Next: the Next step button
    WelcomeCancel,     // Form1.cancel: the close button
    DestinationCancel, // Form3.cancel: the Previous step button
    DestinationNext,   // Form3.Next
    DestinationChange, // Form3.change: the "..." button of the path box
    DestinationOkExit, // Form3.OkExit: the Finish button of the finished picture
    DestinationClose,  // Form3.Label1: the close button
    ChooserOk,         // Form4.ok: Confirm
    ChooserCancel,     // Form4.cancel
    QuitYes,           // Form5.Ok
    QuitNo,            // Form5.Label1
};

struct HotSpot {
    HotSpotId id;
    Rect rect;            // in the screen's client coordinates
    bool doubleClickRuns; // a double-click runs the click handler too
    // Tab reaches it, and the screen marks it with its focus frame; screen readers are told
    // it can take the focus.
    bool takesFocus;
};

// The hot-spots of a screen in stacking order: later ones lie on top.
const std::vector<HotSpot>& HotSpotsOf(ScreenId screen);

// Where a screen's picture lies in its client area. Every picture is 475 x 482; the welcome
// screen is 792 wide and draws its picture centred.
Rect PictureRect(ScreenId screen);
// Where a screen's client area lies in its window: inside a margin on the quit confirmation.
Rect ClientRect(ScreenId screen);

// The topmost visible hot-spot of the screen at (x, y) of its client area at dpi, or null.
const HotSpot* HitTest(ScreenId screen, int x, int y, int dpi,
                       const std::function<bool(HotSpotId)>& isVisible);

} // namespace vorkal::ui
