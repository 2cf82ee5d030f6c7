/*
 * Wraps a system control class in a subclassed child window. CreateChild stores the object in the
 * window's user data and swaps in SubclassProc, which offers each message to the virtual Filter
 * and hands it to the class's own procedure when Filter declines. The place and font are kept as
 * given at 100%, so Rescale works from those values and rounding does not add up over several
 * density changes.
 */
#include "ui/kit/ChildControl.h"

#include "ui/kit/Application.h"
#include "ui/logic/screen/DpiScale.h"

namespace vorkal::ui {

void ChildControl::CreateChild(HWND parent, const wchar_t* className, DWORD exStyle, DWORD style,
                               const Rect& place, int id, const FontSpec& font, int dpi) {
    place_ = place;
    fontSpec_ = font;
    dpi_ = dpi;
    font_ = std::make_unique<Font>(font, dpi);
    const Rect bounds = ScaleRect(place, dpi);
    handle_ =
        CreateWindowExW(exStyle, className, L"", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                        bounds.left, bounds.top, bounds.width, bounds.height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), App.Instance(), nullptr);
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), FALSE);
    // Must come before the procedure is swapped: SubclassProc takes the object from the user data
    // for each message and calls through it.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

void ChildControl::Rescale(int dpi) {
    dpi_ = dpi;
    font_ = std::make_unique<Font>(fontSpec_, dpi);
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), FALSE);
    // Virtual; the overrides measure with Scaled, so dpi_ has to hold the new density by now.
    SetItemHeights();
    const Rect bounds = ScaleRect(place_, dpi);
    SetWindowPos(handle_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(handle_, nullptr, TRUE);
}

int ChildControl::Scaled(int length) const {
    return ScaleLength(length, dpi_);
}

bool ChildControl::Filter(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_GETDLGCODE:
        // A dialog-style message loop would otherwise take Tab, Enter and Esc for itself, and the
        // key cases below and in derived classes would not see them.
        result = DLGC_WANTALLKEYS;
        return true;
    case WM_SYSKEYDOWN:
        // Alt+F4 is a close request of the screen, whichever control has the focus; some
        // controls keep their system keys to themselves.
        if (wParam == VK_F4) {
            PostMessageW(GetAncestor(handle_, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        return false;
    case WM_KEYDOWN:
        if (wParam == VK_TAB && onTab) {
            onTab();
            return true;
        }
        return false;
    case WM_CHAR:
        // The Tab key-down also yields a WM_CHAR, which is dropped here so that onKeyPress does
        // not get the same press a second time.
        if (wParam == VK_TAB) {
            return true;
        }
        if (onKeyPress) {
            onKeyPress(static_cast<int>(wParam));
        }
        // False although the handler ran: the control still receives the character, for instance
        // to search its entries by first letter.
        return false;
    default:
        return false;
    }
}

LRESULT ChildControl::CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(original_, handle_, message, wParam, lParam);
}

LRESULT CALLBACK ChildControl::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* control = reinterpret_cast<ChildControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    bool handled = false;
    // An exception out of Filter leaves handled false, so the message then goes on to the
    // control's own procedure.
    App.Guarded([&] { handled = control->Filter(message, wParam, lParam, result); });
    if (handled) {
        return result;
    }
    return control->CallOriginal(message, wParam, lParam);
}

} // namespace vorkal::ui
