// A standard control of the system (combo box, list box) inside a screen. Its messages pass
// through here first, so that its key presses reach the screen's key handler, and errors of the
// handlers it runs show in the application's error box.
#pragma once

#include <functional>
#include <memory>

#include "ui/kit/Controls.h"
#include "ui/logic/screen/HotSpots.h"
#include "win32/Win32Api.h"

namespace vorkal::ui {

// The height of an entry of a drop-down or list, at 100%.
inline constexpr int kItemHeight = 17;

class ChildControl {
  public:
    virtual ~ChildControl() = default;
    HWND Handle() const { return handle_; }

    // Key presses (WM_CHAR) the control does not use itself.
    std::function<void(int)> onKeyPress;
    // Tab: the screen moves the focus to its next control.
    std::function<void()> onTab;

    // Lays the control out anew at its screen's new density.
    void Rescale(int dpi);

  protected:
    ChildControl() = default;
    // Creates the control at its place given at 100%, scaled to the screen's density.
    void CreateChild(HWND parent, const wchar_t* className, DWORD exStyle, DWORD style,
                     const Rect& place, int id, const FontSpec& font, int dpi);
    // Sets the heights of the control's items at its density.
    virtual void SetItemHeights() {}
    // A length of the control's drawing at its density.
    int Scaled(int length) const;
    // Handles a message first; true when it needs no further handling.
    virtual bool Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;

  private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC original_ = nullptr;
    Rect place_;
    FontSpec fontSpec_ = {};
    int dpi_ = 96;
    std::unique_ptr<Font> font_;
};

} // namespace vorkal::ui
