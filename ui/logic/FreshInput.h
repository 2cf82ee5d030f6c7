// What a screen that has just been shown takes of the mouse and the keyboard. A press that
// began before the screen was shown, or so soon after that it may be the second half of a
// double-click aimed at the screen before, is not the user's answer to this screen; nor is the
// auto-repeat of Enter or Esc held down since another screen.
#pragma once

#include <cstdint>

namespace vorkal::ui {

class FreshInput {
  public:
    // The screen became visible at now (milliseconds of the system's tick count, which wraps);
    // doubleClickTime is the system's double-click time.
    void Shown(uint32_t now, uint32_t doubleClickTime);

    // Whether a mouse press made at pressTime (the message's tick count) counts.
    bool TakesPress(uint32_t pressTime) const;

    // A key went down (repeated: it was already down, the key message's bit 30) or up on this
    // screen.
    void KeyDown(int virtualKey, bool repeated);
    void KeyUp(int virtualKey);
    // Whether the character of the key virtualKey counts; repeated as for KeyDown.
    bool TakesKey(int virtualKey, bool repeated) const;

  private:
    uint32_t shownAt_ = 0;
    uint32_t doubleClickTime_ = 0;
    bool enterDownHere_ = false;
    bool escapeDownHere_ = false;
};

inline constexpr int kVirtualKeyReturn = 0x0D;
inline constexpr int kVirtualKeyEscape = 0x1B;

} // namespace vorkal::ui
