/*
 * Works out window corners from the sizes and places handed in, with no system calls.
 */
#include "ui/logic/screen/ScreenPlacement.h"

#include <algorithm>

namespace vorkal::ui {

Point CentredIn(const Rect& workArea, int width, int height) {
    // Half the spare width: 800 in 1000 gives 100, while 1200 gives -100, raised to 0.
    return {workArea.left + std::max(0, (workArea.width - width) / 2),
            workArea.top + std::max(0, (workArea.height - height) / 2)};
}

Point OverOpener(const Point& openerWindow, const Rect& openerPicture, const Rect& modalPicture) {
    return {openerWindow.x + openerPicture.left - modalPicture.left,
            openerWindow.y + openerPicture.top - modalPicture.top};
}

} // namespace vorkal::ui
