/*
 * Decides by time whether a mouse press counts, and by remembered key-downs whether an auto-repeat
 * does. Shown starts both afresh, KeyDown and KeyUp keep the two flags, and the Takes methods only
 * read that state.
 */
#include "ui/logic/FreshInput.h"

namespace vorkal::ui {

void FreshInput::Shown(uint32_t now, uint32_t doubleClickTime) {
    shownAt_ = now;
    doubleClickTime_ = doubleClickTime;
    enterDownHere_ = false;
    escapeDownHere_ = false;
}

bool FreshInput::TakesPress(uint32_t pressTime) const {
    // Signed, so a press from before the showing comes out negative across the tick's wrap too.
    const auto sinceShown = static_cast<int32_t>(pressTime - shownAt_);
    // With a double-click time of 500, a press 499 ms after the showing is refused and one at 500
    // ms is taken.
    return sinceShown >= 0 && static_cast<uint32_t>(sinceShown) >= doubleClickTime_;
}

void FreshInput::KeyDown(int virtualKey, bool repeated) {
    // A repeat is no proof that the key was first pressed on this screen, so it must not set a
    // flag.
    if (repeated) {
        return;
    }
    if (virtualKey == kVirtualKeyReturn) {
        enterDownHere_ = true;
    } else if (virtualKey == kVirtualKeyEscape) {
        escapeDownHere_ = true;
    }
}

void FreshInput::KeyUp(int virtualKey) {
    if (virtualKey == kVirtualKeyReturn) {
        enterDownHere_ = false;
    } else if (virtualKey == kVirtualKeyEscape) {
        escapeDownHere_ = false;
    }
}

bool FreshInput::TakesKey(int virtualKey, bool repeated) const {
    if (!repeated) {
        return true;
    }
    if (virtualKey == kVirtualKeyReturn) {
        return enterDownHere_;
    }
    if (virtualKey == kVirtualKeyEscape) {
        return escapeDownHere_;
    }
    return true;
}

} // namespace vorkal::ui
