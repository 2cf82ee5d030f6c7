/*
 * Runs the modal folder chooser that changes the destination screen's folder. A ChooserFolders
 * object holds the current drive and folder; the drive box, folder list and label are refilled
 * from it after each successful move, the disk figures after a drive change and when the screen is
 * shown. OK turns the current folder into a destination and writes it into Form3's path, while
 * Cancel leaves that path alone. Create has to run first, since it makes the folder model and the
 * controls the other methods use; ListDrives and SetDirectory then fill the screen before it is
 * shown.
 */
#include "ui/Unit4.h"

#include "assets/resource.h"
#include "engine/core/Texts.h"
#include "ui/Unit3.h"
#include "ui/kit/Accessible.h"
#include "ui/kit/Application.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/logic/Geometry.h"
#include "ui/logic/destination/DestinationPath.h"
#include "ui/logic/destination/DiskFigures.h"
#include "ui/logic/destination/FolderLabel.h"
#include "ui/logic/screen/DpiScale.h"
#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {

TForm4 Form4;

namespace {

// Windows hands these ids back in WM_COMMAND and WM_DRAWITEM, where HandleMessage uses them to
// tell the two lists apart.
constexpr int kDriveBoxId = 1;
constexpr int kFolderListId = 2;

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

const LabelStyle kFolderLabel = {kSansSerif11, kBlack, Reading::LeftToRight, false};
const LabelStyle kCaption = {kTahoma11, kGrey, Reading::RightToLeft, true};
const LabelStyle kCaptionLeftToRight = {kTahoma11, kGrey, Reading::LeftToRight, true};
// Right-to-left reading, but the left edge stays where it is.
const LabelStyle kFigure = {kTahoma11, kBlack, Reading::RightToLeft, true};
const LabelStyle kUnit = {kTahoma11, kRed, Reading::RightToLeft, true};

} // namespace

void TForm4::Create() {
    namespace place = geometry::chooser;
    folders_ = std::make_unique<ChooserFolders>(App.GetPlatform());
    CreateForm(text::kChooserCaption);
    image1 = AddControl<PictureControl>(IDR_CHOOSER, place::picture, true);
    Label2 = AddControl<LabelControl>(place::Label2, kFolderLabel, "");
    DriveComboBox1.Create(Handle(), kDriveBoxId, place::DriveComboBox1, Dpi());
    DirectoryListBox1.Create(Handle(), kFolderListId, place::DirectoryListBox1, Dpi());
    Label1 = AddControl<LabelControl>(place::Label1, kCaption, text::kDiskTotal);
    disk_kol = AddControl<LabelControl>(place::disk_kol, kFigure, "");
    Label4 = AddControl<LabelControl>(place::Label4, kUnit, text::kKilobytes);
    Label7 = AddControl<LabelControl>(place::Label7, kCaptionLeftToRight, text::kDiskFree);
    disk_free = AddControl<LabelControl>(place::disk_free, kFigure, "");
    Label6 = AddControl<LabelControl>(place::Label6, kUnit, text::kKilobytes);
    Gauge1 = AddControl<GaugeControl>(place::Gauge1, RGB(0, 64, 128), kSansSerif11);

    DriveComboBox1.onChoose = [this](char drive) { DriveComboBox1Change(drive); };
    // Opening a folder goes through SetDirectory, so the list is refilled from folders_ and only
    // when the folder could be entered.
    DirectoryListBox1.onOpen = [this](const std::string& folder) { SetDirectory(folder); };
    const auto keyPress = [this](int key) { FormKeyPress(key); };
    DriveComboBox1.onKeyPress = keyPress;
    DirectoryListBox1.onKeyPress = keyPress;
    // GetKeyState is negative while the key is held down, so Shift+Tab moves backwards.
    const auto tab = [this] { MoveFocus(GetKeyState(VK_SHIFT) < 0); };
    DriveComboBox1.onTab = tab;
    DirectoryListBox1.onTab = tab;
    // Last, so the mark lies over everything.
    focusMark_ = AddControl<FocusMarkControl>(ScreenId::Chooser);
}

// Refreshes the drive box only; the folder list and the label wait for SetDirectory.
void TForm4::ListDrives() {
    folders_->ListDrives();
    DriveComboBox1.Show(folders_->Drives());
    DriveComboBox1.Select(folders_->Drive());
}

void TForm4::SetDirectory(const std::string& folder) {
    // A refused folder redraws nothing, so the previous view stays. The disk figures are not
    // touched here either: FormShow and DriveComboBox1Change refresh them.
    if (folders_->SetDirectory(folder)) {
        ShowFolders();
    }
}

// The folder list moves to the chosen drive's current folder; when the drive cannot be read,
// the box shows the new drive while list and figures stay as they were.
void TForm4::DriveComboBox1Change(char drive) {
    if (folders_->ChooseDrive(drive)) {
        ShowFolders();
        ShowDiskInfo();
    }
}

void TForm4::ShowFolders() {
    DirectoryListBox1.Show(folders_->View());
    // Needed after SetDirectory too, which may be given a folder on another drive than the one the
    // box shows.
    DriveComboBox1.Select(folders_->Drive());
    ShowFolderLabel();
}

void TForm4::ShowFolderLabel() {
    // Only the text on the label is shortened; okClick takes the full path from folders_, never
    // from the label.
    Label2->SetText(
        ShortenFolderLabel(folders_->Directory(), Label2->Bounds().width,
                           [this](const std::string& s) { return Label2->TextWidth(s); }));
}

void TForm4::ShowDiskInfo() {
    Platform& platform = App.GetPlatform();
    // The drive comes from the current folder and not from the box, which may show a drive that
    // could not be read.
    const uint8_t drive = DriveNumber(folders_->Directory());
    const DiskFigures figures =
        ComputeDiskFigures(platform.DiskFree(drive), platform.DiskSize(drive));
    disk_kol->SetText(figures.totalText);
    disk_free->SetText(figures.freeText);
    Gauge1->SetMaximum(figures.bar.maximum);
    Gauge1->SetPosition(figures.bar.position);
}

void TForm4::okClick() {
    const std::optional<std::string> destination =
        DestinationFromChosen(folders_->Directory(), InstallState.FolderName);
    // Without a usable destination the chooser stays open after the message, so another folder can
    // be picked, and Form3's path is not changed.
    if (!destination) {
        ShowMessageBox(Handle(), MessageKind::Error, text::kPathWithSpace);
        return;
    }
    Form3.path->SetText(*destination);
    CloseModal();
}

// folders_ keeps the folder browsed to even after a cancel; Form3's changeClick asks for its
// starting folder again before each opening.
void TForm4::cancelClick() {
    CloseModal();
}

// Clears a mark left by an earlier showing so that the drive box has the focus, and reads the disk
// figures, which SetDirectory did not do.
void TForm4::FormShow() {
    focusMark_->Mark(std::nullopt);
    SetFocusControl(DriveComboBox1.Handle());
    ShowDiskInfo();
}

void TForm4::HotSpotClick(HotSpotId id) {
    if (id == HotSpotId::ChooserOk) {
        okClick();
    } else if (id == HotSpotId::ChooserCancel) {
        cancelClick();
    }
}

// The command depends on the key and on the focus together. Keys typed in the drive box and the
// folder list arrive here as well, through onKeyPress.
void TForm4::FormKeyPress(int key) {
    switch (CommandForChooserKey(CurrentFocus(), key)) {
    case KeyCommand::Confirm:
        okClick();
        break;
    case KeyCommand::Close:
        CloseModal();
        break;
    default:
        break;
    }
}

// Only Tab reaches here: the drive box and the folder list take their own keys.
bool TForm4::FormKeyDown(int virtualKey) {
    if (virtualKey != kVirtualKeyTab) {
        return false;
    }
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
}

// OK and Cancel are drawn, not windows of their own, so their focus is worked out from the mark. A
// list holding the Windows focus wins over the mark: with the screen's own window focused and the
// mark on ChooserCancel the result is Cancel, but with the folder list focused it is FolderList
// whatever is marked. With neither a list focused nor a button marked, the drive box is the
// answer.
ChooserFocus TForm4::CurrentFocus() const {
    HWND focus = GetFocus();
    if (focus == DirectoryListBox1.Handle()) {
        return ChooserFocus::FolderList;
    }
    if (focus != DriveComboBox1.Handle() && focusMark_->Marked() == HotSpotId::ChooserOk) {
        return ChooserFocus::Confirm;
    }
    if (focus != DriveComboBox1.Handle() && focusMark_->Marked() == HotSpotId::ChooserCancel) {
        return ChooserFocus::Cancel;
    }
    return ChooserFocus::DriveBox;
}

// Keeps mark and Windows focus in step: a move to a list clears the mark, a move to a drawn button
// sets it and takes the focus away from the lists.
void TForm4::MoveFocus(bool backwards) {
    const ChooserFocus next = NextChooserFocus(CurrentFocus(), backwards);
    switch (next) {
    case ChooserFocus::DriveBox:
        focusMark_->Mark(std::nullopt);
        SetFocus(DriveComboBox1.Handle());
        break;
    case ChooserFocus::FolderList:
        focusMark_->Mark(std::nullopt);
        SetFocus(DirectoryListBox1.Handle());
        break;
    case ChooserFocus::Confirm:
    case ChooserFocus::Cancel:
        focusMark_->Mark(next == ChooserFocus::Confirm ? HotSpotId::ChooserOk
                                                       : HotSpotId::ChooserCancel);
        // The screen itself holds the keyboard for its drawn buttons, also when it is active
        // again after a message box.
        SetFocusControl(nullptr);
        // The mark alone would not do: while a list kept the Windows focus, CurrentFocus would go
        // on reporting that list and the next Tab would start from there again.
        SetFocus(Handle());
        // Going from OK to Cancel leaves the Windows focus on the same window, so Windows itself
        // reports no change to a screen reader.
        AnnounceFocus(*this);
        break;
    }
}

void TForm4::FormRescaled() {
    DriveComboBox1.Rescale(Dpi());
    DirectoryListBox1.Rescale(Dpi());
    // The folder label is shortened to its width in its font, both changed.
    ShowFolderLabel();
}

// A close request closes the chooser like Cancel.
void TForm4::FormClose() {
    cancelClick();
}

LRESULT TForm4::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A click into the drive box or the folder list takes the focus from a drawn button.
        if ((LOWORD(wParam) == kDriveBoxId && HIWORD(wParam) == CBN_SETFOCUS) ||
            (LOWORD(wParam) == kFolderListId && HIWORD(wParam) == LBN_SETFOCUS)) {
            focusMark_->Mark(std::nullopt);
        }
        // The low word of wParam is the control's id and the high word its notification code, so
        // once the list is known only the code is passed on.
        if (LOWORD(wParam) == kDriveBoxId) {
            DriveComboBox1.Command(HIWORD(wParam));
            return 0;
        }
        if (LOWORD(wParam) == kFolderListId) {
            DirectoryListBox1.Command(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == kDriveBoxId) {
            DriveComboBox1.DrawItem(item);
            return TRUE;
        }
        if (item.CtlID == kFolderListId) {
            DirectoryListBox1.DrawItem(item);
            return TRUE;
        }
        break;
    }
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Answered without looking at the control's id, so both lists get rows of the same height,
        // scaled to the screen's DPI.
        item.itemHeight = static_cast<UINT>(ScaleLength(kItemHeight, Dpi()));
        return TRUE;
    }
    default:
        break;
    }
    // Commands and draw requests with other ids break out of the switch and end here, like every
    // message not handled above.
    return SkinnedForm::HandleMessage(message, wParam, lParam);
}

} // namespace vorkal::ui
