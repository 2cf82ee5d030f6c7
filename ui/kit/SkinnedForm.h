// A skinned screen: a borderless layered window whose silver background is its colour key, a
// picture that gives the screen its shape, windowless labels and bars painted over it, and
// hot-spots, the transparent click areas that lie over the buttons drawn in the picture.
//
// Each screen has a window class of its own; the screen object is bound to its window when
// the window is created, and every message goes to its HandleMessage.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/kit/Controls.h"
#include "ui/logic/screen/FreshInput.h"
#include "ui/logic/screen/HotSpots.h"
#include "ui/logic/screen/ScreenPlacement.h"
#include "win32/Win32Api.h"

namespace vorkal::ui {

class SkinnedForm {
  public:
    virtual ~SkinnedForm() = default;
    SkinnedForm(const SkinnedForm&) = delete;
    SkinnedForm& operator=(const SkinnedForm&) = delete;

    HWND Handle() const { return handle_; }
    // The density of the display the screen lies on, in dots an inch; 96 is 100%.
    int Dpi() const { return dpi_; }
    bool Visible() const { return handle_ != nullptr && IsWindowVisible(handle_) != FALSE; }
    // Shows the screen; the first time, its pictures are decoded and it is centred on the work
    // area of the monitor that holds the cursor.
    void Show();
    void Hide();
    // Shows the screen exactly over opener, with every other screen unusable, until the screen
    // closes itself with CloseModal.
    void ShowModal(const SkinnedForm& opener);
    void CloseModal() { modalDone_ = true; }

    void InvalidateArea(const Rect& area);

    bool HotSpotVisible(HotSpotId id) const { return hotSpotVisible_.at(id); }
    void SetHotSpotVisible(HotSpotId id, bool visible);

    // What screen readers learn of the screen.
    ScreenId Screen() const { return screen_; }
    // The words its picture shows besides its buttons, said after its name.
    virtual std::string Description() const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // Runs a visible hot-spot's handler, as a click on it does.
    void PressHotSpot(HotSpotId id);

  protected:
    SkinnedForm(ScreenId screen, const wchar_t* className)
        : screen_(screen), className_(className) {}

    // Creates the hidden window, its client area as the screen's geometry places it: a margin
    // around it is silver.
    void CreateForm(const std::string& caption);

    template <class ControlType, class... Arguments>
    ControlType* AddControl(Arguments&&... arguments) {
        auto control = std::make_unique<ControlType>(*this, std::forward<Arguments>(arguments)...);
        ControlType* added = control.get();
        controls_.push_back(std::move(control));
        return added;
    }

    // The child window that takes the keyboard focus when the screen becomes active; the screen
    // itself when there is none.
    void SetFocusControl(HWND control) { focusControl_ = control; }

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void HotSpotClick(HotSpotId id) = 0;
    // Esc is 27, Enter 13.
    virtual void FormKeyPress(int key) = 0;
    // A key that types no character went down (F4, Tab); true when the screen used it.
    virtual bool FormKeyDown(int) { return false; }
    // A close request of the window system (Alt+F4).
    virtual void FormClose() = 0;
    virtual void FormShow() {}
    // The screen moved to a display of another density; its windowless controls are laid out
    // anew already, child windows are the screen's to scale.
    virtual void FormRescaled() {}

  private:
    void ShowAt(const Point& position);
    // Takes the density, and the margin around the client area at it.
    void SetDpi(int dpi);
    void DpiChanged(int dpi, const RECT& suggested);
    // Where the screen's picture lies in its window.
    Rect PictureInWindow() const;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    const HotSpot* HotSpotAt(LPARAM point) const;
    void ActivateFocus();

    ScreenId screen_;
    const wchar_t* className_;
    HWND handle_ = nullptr;
    HWND focusControl_ = nullptr;
    int dpi_ = 96;
    int borderWidth_ = 0;
    bool shownBefore_ = false;
    FreshInput freshInput_;
    bool modalDone_ = true;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<HotSpotId, bool> hotSpotVisible_;
    const HotSpot* pressed_ = nullptr;
};

// A hot-spot as a field of its screen, named like the button it lies on.
class HotSpotField {
  public:
    HotSpotField(SkinnedForm& form, HotSpotId id) : form_(form), id_(id) {}
    bool Visible() const { return form_.HotSpotVisible(id_); }
    void SetVisible(bool visible) { form_.SetHotSpotVisible(id_, visible); }

  private:
    SkinnedForm& form_;
    HotSpotId id_;
};

} // namespace vorkal::ui
