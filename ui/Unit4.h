// The folder chooser, run modally over the destination screen: a drive box and a folder list
// to pick the parent folder of the installation, the drive's total and free kilobytes, and a
// bar of its used share.
#pragma once

#include <memory>
#include <string>

#include "ui/kit/DriveBox.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/FolderList.h"
#include "ui/kit/SkinnedForm.h"
#include "ui/logic/destination/ChooserFolders.h"
#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {

class TForm4 : public SkinnedForm {
  public:
    TForm4() : SkinnedForm(ScreenId::Chooser, L"VorkalindexChooser") {}
    void Create();

    PictureControl* image1 = nullptr;                     // the chooser picture
    HotSpotField ok{*this, HotSpotId::ChooserOk};         // Confirm: takes the chosen folder
    HotSpotField cancel{*this, HotSpotId::ChooserCancel}; // Cancel: leaves the path as it was
    LabelControl* Label2 = nullptr;                       // the folder list's current folder
    DriveBox DriveComboBox1;                              // the drive box
    FolderList DirectoryListBox1;                         // the folder tree list
    LabelControl* Label1 = nullptr;                       // caption of the drive's total
    LabelControl* disk_kol = nullptr;                     // the drive's total, in kilobytes
    LabelControl* Label4 = nullptr;                       // "KB" after the total
    LabelControl* Label7 = nullptr;                       // caption of the free space
    LabelControl* disk_free = nullptr;                    // the drive's free kilobytes
    LabelControl* Label6 = nullptr;                       // "KB" after the free space
    GaugeControl* Gauge1 = nullptr;                       // the used share of the drive

    // Lists the drives the system has now. Asked for each time the chooser opens rather than
    // at start, where reading every drive would hold back the first screen, and so a drive
    // added since is there to choose.
    void ListDrives();
    // Makes folder the current folder of the list and of the process. Nothing happens when
    // the list shows it already; a folder that cannot be entered raises "I/O error %d".
    void SetDirectory(const std::string& folder);

    void DriveComboBox1Change(char drive);
    void okClick();
    void cancelClick();
    void ShowDiskInfo();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void HotSpotClick(HotSpotId id) override;
    void FormKeyPress(int key) override;
    bool FormKeyDown(int virtualKey) override;
    void FormClose() override;
    void FormShow() override;
    void FormRescaled() override;

  private:
    // Shows the folder list, its label and the drive box as the chooser's state has them.
    void ShowFolders();
    void ShowFolderLabel();
    ChooserFocus CurrentFocus() const;
    // Tab and Shift+Tab: on to the next control or drawn button, or back.
    void MoveFocus(bool backwards);

    FocusMarkControl* focusMark_ = nullptr;   // the focus frame on Confirm or Cancel
    std::unique_ptr<ChooserFolders> folders_; // the drives, the drive shown and the folder
};

extern TForm4 Form4;

} // namespace vorkal::ui
