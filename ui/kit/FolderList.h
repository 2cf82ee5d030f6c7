// The folder list of the folder chooser: the path down to the current folder and that folder's
// sub-folders. Opening an entry (double-click or Enter) makes it the current folder, and the
// list's current folder is always the process's current folder too; a single click only
// highlights an entry.
#pragma once

#include <functional>
#include <string>

#include "ui/kit/ChildControl.h"
#include "ui/logic/FolderItems.h"

namespace vorkal::ui {

class FolderList : public ChildControl {
  public:
    ~FolderList() override;
    // Creates the list at its place given at 100%, at the screen's density.
    void Create(HWND parent, int id, const Rect& place, int dpi);

    const std::string& Directory() const { return directory_; }
    // Makes folder the current folder of the list and of the process. Nothing happens when
    // the list shows it already; a folder that cannot be entered raises "I/O error %d".
    void SetDirectory(const std::string& folder);

    // The current folder changed.
    std::function<void()> onChange;

    void Command(WORD code);
    void DrawItem(const DRAWITEMSTRUCT& item);

  protected:
    bool Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetItemHeights() override;

  private:
    void OpenSelected();
    void Fill();

    std::string directory_;
    FolderView view_;
    HICON closedIcon_ = nullptr;
    HICON openIcon_ = nullptr;
};

} // namespace vorkal::ui
