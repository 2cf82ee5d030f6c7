// The drive box of the folder chooser: a drop-down list of the drives, letters in upper case.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/ChildControl.h"

namespace vorkal::ui {

class DriveBox : public ChildControl {
  public:
    ~DriveBox() override;
    // Creates the box at its place given at 100%, at the screen's density.
    void Create(HWND parent, int id, const Rect& place, int dpi);
    // Lists the drives the system has now, with their names and icons. Asked for each time the
    // chooser opens rather than at start, where reading every drive would hold back the first
    // screen, and so a drive added since is there to choose.
    void ListDrives();

    // The chosen drive letter, in upper case.
    wchar_t Drive() const;
    // Shows the drive of a folder, without raising the change event.
    void ShowDriveOf(const std::string& folder);

    // The user chose another drive.
    std::function<void(wchar_t)> onChange;

    // Notifications and drawing, passed on by the screen.
    void Command(WORD code);
    void DrawItem(const DRAWITEMSTRUCT& item);

  protected:
    bool Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetItemHeights() override;

  private:
    struct Entry {
        wchar_t letter;
        std::wstring text;
        HICON icon;
    };
    void Choose();
    void ForgetDrives();

    std::vector<Entry> drives_;
    // The height of the closed box at 100%.
    int boxHeight_ = 0;
    wchar_t chosen_ = 0;
    bool swallowEscape_ = false;
};

} // namespace vorkal::ui
