// The folder chooser, run modally over the destination screen: a drive box and a folder list
// to pick the parent folder of the installation, the drive's total and free kilobytes, and a
// bar of its used share.
#pragma once

#include <string>

#include "ui/DriveBox.h"
#include "ui/FolderList.h"
#include "ui/SkinnedForm.h"

namespace vorkal::ui {

class TForm4 : public SkinnedForm {
  public:
    TForm4() : SkinnedForm(ScreenId::Chooser, L"VorkalindexChooser") {}
    void Create();

    PictureControl* image1 = nullptr;
    HotSpotField ok{*this, HotSpotId::ChooserOk};
    HotSpotField cancel{*this, HotSpotId::ChooserCancel};
    LabelControl* Label2 = nullptr;
    DriveBox DriveComboBox1;
    FolderList DirectoryListBox1;
    LabelControl* Label1 = nullptr;
    LabelControl* disk_kol = nullptr;
    LabelControl* Label4 = nullptr;
    LabelControl* Label7 = nullptr;
    LabelControl* disk_free = nullptr;
    LabelControl* Label6 = nullptr;
    GaugeControl* Gauge1 = nullptr;

    void DriveComboBox1Change(wchar_t drive);
    void okClick();
    void cancelClick();
    void ShowDiskInfo();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void HotSpotClick(HotSpotId id) override;
    void FormKeyPress(int key) override;
    void FormClose() override;
    void FormShow() override;

  private:
    void DirectoryChanged();
};

extern TForm4 Form4;

} // namespace vorkal::ui
