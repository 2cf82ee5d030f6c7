#include "ui/kit/Application.h"

#include "assets/resource.h"
#include "engine/core/NoticeText.h"
#include "engine/core/Texts.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/OtherWindowsDisabled.h"
#include "ui/kit/SkinnedForm.h"
#include "ui/logic/progress/ErrorText.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

Application App;

void Application::Initialize(HINSTANCE instance, Platform& platform, const std::string& title) {
    instance_ = instance;
    platform_ = &platform;
    title_ = ToUtf16(title);
    // Drives without a medium fail quietly instead of asking for one.
    SetErrorMode(SEM_FAILCRITICALERRORS);

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETUP));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = kApplicationClassName;
    RegisterClassExW(&windowClass);
    // A window of no size: it is never seen, only its taskbar button is.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = CreateWindowExW(0, kApplicationClassName, title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, instance, nullptr);
}

void Application::ShowMainForm(SkinnedForm& mainForm) {
    mainForm.Show();
    // The taskbar button after the screen: nothing of this window is seen but the button.
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
    SetForegroundWindow(mainForm.Handle());
    UpdateWindow(mainForm.Handle());
}

void Application::Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Terminate();
}

void Application::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Application::Terminate() {
    platform_->EndProcess(0);
}

namespace {

// The screens are the thread's layered windows; the list runs from the top down. A plain
// function, since the system calls it with its own calling convention.
BOOL CALLBACK FindFrontScreen(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND Application::FrontScreen() const {
    if (activeForm_ != nullptr && IsWindowVisible(activeForm_)) {
        return activeForm_;
    }
    HWND front = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFrontScreen, reinterpret_cast<LPARAM>(&front));
    return front;
}

void Application::ShowException(const ErrorBox& box) {
    HWND owner = FrontScreen();
    // The box disables its owner itself; every other window waits for it too.
    OtherWindowsDisabled others(owner);
    MessageBoxW(owner, ToUtf16(box.text).c_str(), title_.c_str(),
                MB_OK | MB_ICONERROR | (box.rightToLeft ? MB_RTLREADING | MB_RIGHT : 0));
}

void Application::EndForPicture(const std::string& reason) {
    // Nothing is used any more: the screens wait for the box, then the program ends.
    OtherWindowsDisabled screens(nullptr);
    ShowMessageBox(nullptr, MessageKind::Error, NoticeText(text::kPictureCannotShow, "", reason));
    Terminate();
}

LRESULT CALLBACK Application::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The taskbar button activates this window; the screen in front takes over.
        if (LOWORD(wParam) != WA_INACTIVE && App.activeForm_ != nullptr &&
            IsWindowVisible(App.activeForm_) && IsWindowEnabled(App.activeForm_)) {
            SetActiveWindow(App.activeForm_);
        }
        return 0;
    case WM_CLOSE:
        // Closing from the taskbar is a close request of the screen in front.
        if (App.activeForm_ != nullptr && IsWindowEnabled(App.activeForm_)) {
            PostMessageW(App.activeForm_, WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace vorkal::ui
