#include "ui/kit/SkinnedForm.h"

#include <windowsx.h>

#include "assets/resource.h"
#include "ui/kit/Accessible.h"
#include "ui/kit/Application.h"
#include "ui/kit/GdiScope.h"
#include "ui/kit/OtherWindowsDisabled.h"
#include "ui/logic/screen/AccessibleNames.h"
#include "ui/logic/screen/DpiScale.h"
#include "win32/SystemFunction.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

namespace {

HCURSOR StandardCursor(int id) {
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

// Bit 30 of a key message: the key was already down, an auto-repeat.
bool IsRepeat(LPARAM keyData) {
    return (keyData & (LPARAM{1} << 30)) != 0;
}

// When the key of the message being handled was pressed. A key that another program sends may
// carry no time of its own, or one far from now; the moment it is handled stands in for it.
uint32_t KeyTime() {
    const DWORD now = GetTickCount();
    const auto sent = static_cast<DWORD>(GetMessageTime());
    const auto age = static_cast<int32_t>(now - sent);
    return age < 0 || age > 10000 ? now : sent;
}

constexpr int kCursorArrow = 32512;
constexpr int kCursorHand = 32649;

// Sent to a window of a per-monitor aware program that moved to a display of another density.
constexpr UINT kDpiChanged = 0x02E0;

// The density of the display a window lies on: per monitor where the system tells it (Windows
// 10 from 1607 on), else the system's one density, which the program sees unscaled since it
// declares itself aware of it.
int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    const WindowDc screen(nullptr, GetDC(nullptr));
    const int dpi = GetDeviceCaps(screen.Handle(), LOGPIXELSX);
    return dpi > 0 ? dpi : kDesignDpi;
}

Rect WorkAreaUnderCursor() {
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& r = monitor.rcWork;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Point WindowPosition(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.left, r.top};
}

} // namespace

void SkinnedForm::CreateForm(const std::string& caption) {
    HINSTANCE instance = App.Instance();
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETUP));
    windowClass.lpszClassName = className_;
    RegisterClassExW(&windowClass);

    for (const HotSpot& spot : HotSpotsOf(screen_)) {
        hotSpotVisible_[spot.id] = true;
    }
    // Owned by the application's window, the screens share its taskbar button. Sized once its
    // display, and so its density, is known.
    CreateWindowExW(WS_EX_LAYERED, className_, ToUtf16(caption).c_str(), WS_POPUP | WS_CLIPCHILDREN,
                    0, 0, 0, 0, App.Handle(), nullptr, instance, this);
    SetLayeredWindowAttributes(handle_, kSilver, 0, LWA_COLORKEY);
    SetDpi(WindowDpi(handle_));
    const Rect client = ScaleRect(ClientRect(screen_), dpi_);
    SetWindowPos(handle_, nullptr, 0, 0, client.width + 2 * borderWidth_,
                 client.height + 2 * borderWidth_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SkinnedForm::SetDpi(int dpi) {
    dpi_ = dpi;
    borderWidth_ = ScaleLength(ClientRect(screen_).left, dpi);
}

// The window takes the rectangle the system suggests, which keeps it under the cursor that
// drags it; controls and pictures follow at the new density.
void SkinnedForm::DpiChanged(int dpi, const RECT& suggested) {
    SetDpi(dpi);
    for (const auto& control : controls_) {
        control->Rescale();
    }
    FormRescaled();
    SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(handle_, nullptr, FALSE);
}

void SkinnedForm::Show() {
    if (shownBefore_) {
        ShowAt(WindowPosition(handle_));
        return;
    }
    RECT r;
    GetWindowRect(handle_, &r);
    ShowAt(CentredIn(WorkAreaUnderCursor(), r.right - r.left, r.bottom - r.top));
}

std::string SkinnedForm::Description() const {
    return ScreenDescription(screen_, [this](HotSpotId id) { return HotSpotVisible(id); });
}

void SkinnedForm::ShowAt(const Point& position) {
    if (!shownBefore_) {
        shownBefore_ = true;
        // Decoded only now, so the first screen shows without waiting for the others' pictures.
        for (const auto& control : controls_) {
            control->Prepare();
        }
    }
    SetWindowPos(handle_, nullptr, position.x, position.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Visible()) {
        FormShow();
        freshInput_.Shown(GetTickCount(), GetDoubleClickTime());
    }
    ShowWindow(handle_, SW_SHOW);
    SetActiveWindow(handle_);
}

Rect SkinnedForm::PictureInWindow() const {
    Rect picture = ScaleRect(PictureRect(screen_), dpi_);
    picture.left += borderWidth_;
    picture.top += borderWidth_;
    return picture;
}

void SkinnedForm::Hide() {
    ShowWindow(handle_, SW_HIDE);
}

void SkinnedForm::ShowModal(const SkinnedForm& opener) {
    HWND previous = GetActiveWindow();
    OtherWindowsDisabled others(handle_);
    modalDone_ = false;
    App.Guarded([this, &opener] {
        ShowAt(OverOpener(WindowPosition(opener.handle_), opener.PictureInWindow(),
                          PictureInWindow()));
    });
    MSG message;
    while (!modalDone_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    modalDone_ = true;
    others.EnableAgain();
    Hide();
    if (previous != nullptr && IsWindowVisible(previous)) {
        SetActiveWindow(previous);
    }
}

void SkinnedForm::InvalidateArea(const Rect& area) {
    if (handle_ != nullptr) {
        const RECT r = {area.left, area.top, area.Right(), area.Bottom()};
        InvalidateRect(handle_, &r, FALSE);
    }
}

void SkinnedForm::SetHotSpotVisible(HotSpotId id, bool visible) {
    hotSpotVisible_.at(id) = visible;
}

void SkinnedForm::PressHotSpot(HotSpotId id) {
    // A press posted while a modal screen disables this one arrives all the same, from a screen
    // reader or any other program; it counts only where a click would.
    if (!IsWindowEnabled(handle_)) {
        return;
    }
    const auto spot = hotSpotVisible_.find(id);
    if (spot != hotSpotVisible_.end() && spot->second) {
        HotSpotClick(id);
    }
}

const HotSpot* SkinnedForm::HotSpotAt(LPARAM point) const {
    return HitTest(screen_, GET_X_LPARAM(point), GET_Y_LPARAM(point), dpi_,
                   [this](HotSpotId id) { return HotSpotVisible(id); });
}

void SkinnedForm::ActivateFocus() {
    SetFocus(focusControl_ != nullptr ? focusControl_ : handle_);
    AnnounceFocus(*this);
}

void SkinnedForm::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle_, &paint);
    const RECT& area = paint.rcPaint;
    // Drawn off screen first, so a repainted label never shows the picture without its text.
    // Only the area to repaint is drawn, in a bitmap of its size that clips the drawing to it
    // (the viewport puts the area's corner at the bitmap's): the progress screen repaints
    // its bar and caption several times a second, and under Wine drawing the whole screen each
    // time slowed the copy. Every control draws inside its bounds, so one outside the area has
    // nothing to draw there.
    if (area.right > area.left && area.bottom > area.top) {
        const MemoryDc memory(dc);
        const CompatibleBitmap bitmap(dc, area.right - area.left, area.bottom - area.top);
        const Selection drawnInto(memory.Handle(), bitmap.Handle());
        SetViewportOrgEx(memory.Handle(), -area.left, -area.top, nullptr);
        FillRect(memory.Handle(), &area, SolidBrush(kSilver).Handle());
        for (const auto& control : controls_) {
            const Rect& bounds = control->Bounds();
            if (control->Visible() && bounds.left < area.right && bounds.Right() > area.left &&
                bounds.top < area.bottom && bounds.Bottom() > area.top) {
                control->Paint(memory.Handle());
            }
        }
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
               memory.Handle(), area.left, area.top, SRCCOPY);
    }
    EndPaint(handle_, &paint);
}

LRESULT SkinnedForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; HandleAccessibleMessage(*this, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
    case WM_NCCALCSIZE:
        if (borderWidth_ > 0) {
            RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(lParam);
            InflateRect(r, -borderWidth_, -borderWidth_);
            return 0;
        }
        break;
    case WM_NCPAINT:
        if (borderWidth_ > 0) {
            const WindowDc dc(handle_, GetWindowDC(handle_));
            RECT r;
            GetWindowRect(handle_, &r);
            OffsetRect(&r, -r.left, -r.top);
            ExcludeClipRect(dc.Handle(), borderWidth_, borderWidth_, r.right - borderWidth_,
                            r.bottom - borderWidth_);
            FillRect(dc.Handle(), &r, SolidBrush(kSilver).Handle());
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == handle_) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(handle_, &p);
            const bool onHotSpot = HotSpotAt(MAKELPARAM(p.x, p.y)) != nullptr;
            SetCursor(StandardCursor(onHotSpot ? kCursorHand : kCursorArrow));
            return TRUE;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (!freshInput_.TakesPress(static_cast<uint32_t>(GetMessageTime()))) {
            return 0;
        }
        // The second press of a double-click: a hot-spot that runs on double-clicks runs now,
        // any other takes it as a press.
        if (const HotSpot* spot = HotSpotAt(lParam); spot != nullptr && spot->doubleClickRuns) {
            pressed_ = nullptr;
            HotSpotClick(spot->id);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (!freshInput_.TakesPress(static_cast<uint32_t>(GetMessageTime()))) {
            return 0;
        }
        pressed_ = HotSpotAt(lParam);
        if (pressed_ != nullptr) {
            SetCapture(handle_);
        }
        return 0;
    case WM_LBUTTONUP:
        if (pressed_ != nullptr) {
            const HotSpot* pressed = pressed_;
            pressed_ = nullptr;
            ReleaseCapture();
            if (HotSpotAt(lParam) == pressed) {
                HotSpotClick(pressed->id);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        pressed_ = nullptr;
        return 0;
    case WM_KEYDOWN: {
        const uint32_t pressTime = KeyTime();
        freshInput_.KeyDown(static_cast<int>(wParam), IsRepeat(lParam), pressTime);
        if (!IsRepeat(lParam) && freshInput_.TakesKey(static_cast<int>(wParam), false, pressTime) &&
            FormKeyDown(static_cast<int>(wParam))) {
            return 0;
        }
        break;
    }
    case WM_KEYUP:
        freshInput_.KeyUp(static_cast<int>(wParam));
        break;
    case WM_CHAR:
        // Enter and Esc are the characters of their keys' codes.
        if (freshInput_.TakesKey(static_cast<int>(wParam), IsRepeat(lParam), KeyTime())) {
            FormKeyPress(static_cast<int>(wParam));
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            App.SetActiveForm(handle_);
            ActivateFocus();
            return 0;
        }
        // The control that had the focus gets it back when the screen is active again.
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(handle_, focus)) {
            focusControl_ = focus;
        }
        break;
    case WM_CLOSE:
        FormClose();
        return 0;
    case kDpiChanged:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK SkinnedForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SkinnedForm* form = nullptr;
    if (message == WM_NCCREATE) {
        form = static_cast<SkinnedForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else {
        form = reinterpret_cast<SkinnedForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    App.Guarded([&] { result = form->HandleMessage(message, wParam, lParam); });
    return result;
}

} // namespace vorkal::ui
