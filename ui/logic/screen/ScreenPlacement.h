// Where a screen goes when it is shown: the first screen of the program on the middle of the
// work area of the monitor the user works on, a modal screen exactly over the one that opened
// it, its picture on the opener's picture.
#pragma once

#include "ui/logic/screen/HotSpots.h"

namespace vorkal::ui {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// The top left corner of a window of width x height in the middle of workArea (screen
// coordinates). A window larger than the work area keeps its top left corner inside it.
Point CentredIn(const Rect& workArea, int width, int height);

// The top left corner of a modal window whose picture lies exactly on its opener's: each
// picture's place is given in its own window's coordinates, the opener's window in screen ones.
Point OverOpener(const Point& openerWindow, const Rect& openerPicture, const Rect& modalPicture);

} // namespace vorkal::ui
