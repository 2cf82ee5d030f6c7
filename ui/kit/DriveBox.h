// The drive box of the folder chooser: a drop-down list of the drives, letters in upper case.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "ui/kit/ChildControl.h"

namespace vorkal::ui {

class DriveBox : public ChildControl {
  public:
    ~DriveBox() override;
    // Creates the box at its place given at 100%, at the screen's density.
    void Create(HWND parent, int id, const Rect& place, int dpi);
    // Shows the drives with their names and icons, fixed drives with their labels.
    void Show(const std::vector<DriveEntry>& drives);
    // Shows the drive with that letter as the chosen one, without raising the choice event;
    // nothing when it is not listed.
    void Select(char letter);

    // The user chose a drive: its letter.
    std::function<void(char)> onChoose;

    // Notifications and drawing, passed on by the screen.
    void Command(WORD code);
    void DrawItem(const DRAWITEMSTRUCT& item);

  protected:
    bool Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetItemHeights() override;

  private:
    struct Entry {
        char letter;
        std::wstring text;
        HICON icon;
    };
    void Choose();
    void ForgetDrives();

    std::vector<Entry> drives_;
    // The height of the closed box at 100%.
    int boxHeight_ = 0;
    bool swallowEscape_ = false;
};

} // namespace vorkal::ui
