#include "ui/kit/FocusMark.h"

#include "ui/logic/screen/DpiScale.h"

namespace vorkal::ui {

namespace {

// The frame lies on the drawn button's face, clear of its rounded edge.
constexpr int kInset = 3;

} // namespace

FocusMarkControl::FocusMarkControl(SkinnedForm& owner, ScreenId screen)
    : Control(owner, Rect{}, false), screen_(screen) {}

void FocusMarkControl::Mark(std::optional<HotSpotId> id) {
    marked_ = id;
    if (!id) {
        SetVisible(false);
        return;
    }
    for (const HotSpot& spot : HotSpotsOf(screen_)) {
        if (spot.id == *id) {
            SetPlace(spot.rect);
        }
    }
    SetVisible(true);
}

void FocusMarkControl::Paint(HDC dc) {
    RECT r = {bounds_.left, bounds_.top, bounds_.Right(), bounds_.Bottom()};
    const int inset = ScaleLength(kInset, Dpi());
    InflateRect(&r, -inset, -inset);
    DrawFocusRect(dc, &r);
}

} // namespace vorkal::ui
