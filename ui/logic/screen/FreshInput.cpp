/*
 * Decides by time whether input belongs to the screen now shown. Shown sets the reference time and
 * forgets all keys; KeyDown stores the verdict on a key's first press, and TakesKey repeats that
 * verdict until KeyUp clears it.
 */
#include "ui/logic/screen/FreshInput.h"

namespace vorkal::ui {

namespace {

bool IsKeyCode(int virtualKey) {
    return virtualKey >= 0 && virtualKey < 256;
}

} // namespace

void FreshInput::Shown(uint32_t now, uint32_t doubleClickTime) {
    shownAt_ = now;
    doubleClickTime_ = doubleClickTime;
    keys_.fill(KeyState::NotDownHere);
}

bool FreshInput::TakesPress(uint32_t pressTime) const {
    // Signed, so a press from before the showing comes out negative across the tick's wrap too.
    const auto sinceShown = static_cast<int32_t>(pressTime - shownAt_);
    // With a double-click time of 500, a screen shown at 0xFFFFFF00 takes a press at 0x00000100,
    // 512 ms later.
    return sinceShown >= 0 && static_cast<uint32_t>(sinceShown) >= doubleClickTime_;
}

void FreshInput::KeyDown(int virtualKey, bool repeated, uint32_t pressTime) {
    // A repeat must not replace the first verdict, or a key pressed too soon would count once held
    // long enough.
    if (repeated || !IsKeyCode(virtualKey)) {
        return;
    }
    keys_[virtualKey] = TakesPress(pressTime) ? KeyState::Taken : KeyState::TooSoon;
}

void FreshInput::KeyUp(int virtualKey) {
    if (IsKeyCode(virtualKey)) {
        keys_[virtualKey] = KeyState::NotDownHere;
    }
}

bool FreshInput::TakesKey(int virtualKey, bool repeated, uint32_t pressTime) const {
    const KeyState state = IsKeyCode(virtualKey) ? keys_[virtualKey] : KeyState::NotDownHere;
    if (state != KeyState::NotDownHere) {
        return state == KeyState::Taken;
    }
    return !repeated && TakesPress(pressTime);
}

} // namespace vorkal::ui
