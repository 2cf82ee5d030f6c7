// The application object of the wizard: its title and taskbar button, the platform it works
// through, the event loop, and the error box for errors that leave an event handler.
#pragma once

#include <exception>
#include <string>

#include "engine/core/InstallError.h"
#include "engine/core/Platform.h"
#include "ui/logic/progress/ErrorText.h"
#include "win32/Win32Api.h"

namespace vorkal::ui {

class SkinnedForm;

// The window class of the application's window, by which a second start finds the first.
inline constexpr wchar_t kApplicationClassName[] = L"VorkalindexSetupApplication";

class Application {
  public:
    // Creates the window that carries the taskbar button with the title and owns every screen.
    void Initialize(HINSTANCE instance, Platform& platform, const std::string& title);

    HINSTANCE Instance() const { return instance_; }
    Platform& GetPlatform() const { return *platform_; }
    HWND Handle() const { return handle_; }
    const std::wstring& Title() const { return title_; }

    // Shows the main screen, painted, with the application's taskbar button.
    void ShowMainForm(SkinnedForm& mainForm);
    // Processes messages until the program ends; then the process ends with exit code 0.
    void Run();
    // Processes every pending message, then returns.
    void ProcessMessages();
    // Ends the process at once with exit code 0.
    void Terminate();

    // The error box: application title, error icon, one OK, the text with a full stop, read
    // from right to left when it is Persian. It is owned by the screen in front and modal to
    // the whole application.
    void ShowException(const ErrorBox& box);
    // Says that a screen's picture cannot be shown, with the reason, and ends the program with
    // exit code 0: a screen without its picture would be invisible yet answer keys.
    void EndForPicture(const std::string& reason);

    // Runs action; an error that leaves it is shown in the error box and goes no further, so
    // the event loop carries on.
    template <class Action> void Guarded(Action&& action) {
        try {
            action();
        } catch (const InstallError& error) {
            ShowException(ErrorBoxOf(error));
        } catch (const std::exception& error) {
            ShowException({ErrorBoxText(error.what()), false});
        }
    }

    // The screen that last became active: activating the taskbar button activates it again.
    void SetActiveForm(HWND form) { activeForm_ = form; }

  private:
    // The screen the user last worked on, even while another program is active.
    HWND FrontScreen() const;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_ = nullptr;
    Platform* platform_ = nullptr;
    HWND handle_ = nullptr;
    HWND activeForm_ = nullptr;
    std::wstring title_;
};

extern Application App;

} // namespace vorkal::ui
