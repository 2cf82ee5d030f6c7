// What a screen that has just been shown takes of the mouse and the keyboard. A press that
// began before the screen was shown, or so soon after that it may be the second half of a
// double-click aimed at the screen before, is not the user's answer to this screen. The same
// holds for a key: a second press of Enter a moment after the first, and the auto-repeat of a
// key held down since another screen.
#pragma once

#include <array>
#include <cstdint>

namespace vorkal::ui {

class FreshInput {
  public:
    // The screen became visible at now (milliseconds of the system's tick count, which wraps);
    // doubleClickTime is the system's double-click time.
    void Shown(uint32_t now, uint32_t doubleClickTime);

    // Whether a mouse press made at pressTime (the message's tick count) counts.
    bool TakesPress(uint32_t pressTime) const;

    // A key went down on this screen at pressTime (repeated: it was already down, the key
    // message's bit 30), or went up.
    void KeyDown(int virtualKey, bool repeated, uint32_t pressTime);
    void KeyUp(int virtualKey);
    // Whether the key counts: a key that went down here counts as its press did, also while it
    // repeats; one held since before the showing does not. The keys the screens answer to by
    // their characters (Enter, Esc, Backspace, Space) type the character of their virtual-key
    // code, so their characters are asked for here under that code.
    bool TakesKey(int virtualKey, bool repeated, uint32_t pressTime) const;

  private:
    enum class KeyState : uint8_t { NotDownHere, Taken, TooSoon };

    uint32_t shownAt_ = 0;
    uint32_t doubleClickTime_ = 0;
    std::array<KeyState, 256> keys_ = {};
};

inline constexpr int kVirtualKeyReturn = 0x0D;
inline constexpr int kVirtualKeyEscape = 0x1B;

} // namespace vorkal::ui
