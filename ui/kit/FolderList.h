// The folder list of the folder chooser: the path down to a folder and that folder's
// sub-folders, each with the shell's folder icon. Opening an entry (double-click or Enter) asks
// for its folder; a single click only highlights it.
#pragma once

#include <functional>
#include <string>

#include "ui/kit/ChildControl.h"
#include "ui/logic/destination/FolderItems.h"

namespace vorkal::ui {

class FolderList : public ChildControl {
  public:
    ~FolderList() override;
    // Creates the list at its place given at 100%, at the screen's density.
    void Create(HWND parent, int id, const Rect& place, int dpi);

    // Shows the entries, the current folder's highlighted.
    void Show(const FolderView& view);

    // The user opened an entry: the folder it stands for.
    std::function<void(const std::string&)> onOpen;

    void Command(WORD code);
    void DrawItem(const DRAWITEMSTRUCT& item);

  protected:
    bool Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetItemHeights() override;

  private:
    void OpenSelected();

    FolderView view_;
    HICON closedIcon_ = nullptr;
    HICON openIcon_ = nullptr;
};

} // namespace vorkal::ui
