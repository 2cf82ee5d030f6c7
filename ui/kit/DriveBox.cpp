/*
 * Fills an owner-drawn combo box with drives and reports the chosen letter through onChoose. The
 * entries in drives_ and the rows of the combo box are built in the same order and cleared
 * together, so a row index from the system serves directly as an index into drives_ for drawing
 * and choosing. The screen has to forward its notifications to Command and its draw requests to
 * DrawItem; keys arrive through Filter.
 */
#include "ui/kit/DriveBox.h"

#include "win32/LateLibraries.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

namespace {

constexpr int kIconSize = 16;

// The drive's own icon where asking for it cannot wait for a medium; a generic one elsewhere.
HICON DriveIcon(const std::wstring& root, bool fixed) {
    SHFILEINFOW info = {};
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON;
    if (!fixed) {
        flags |= SHGFI_USEFILEATTRIBUTES;
    }
    late::SHGetFileInfoW(root.c_str(), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags);
    // Null when the shell gave no icon, as info starts zeroed; drawing and destroying both check
    // for that. The caller owns the icon.
    return info.hIcon;
}

} // namespace

void DriveBox::SetItemHeights() {
    // Index -1 addresses the field of the closed box, index 0 the rows of the list, which all
    // share one height in a fixed owner-drawn box.
    SendMessageW(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scaled(boxHeight_ - 6));
    SendMessageW(handle_, CB_SETITEMHEIGHT, 0, Scaled(kItemHeight));
}

DriveBox::~DriveBox() {
    ForgetDrives();
}

void DriveBox::ForgetDrives() {
    // The box owns the icons in its entries, so they are destroyed before the entries that hold
    // the handles go.
    for (const Entry& entry : drives_) {
        if (entry.icon != nullptr) {
            DestroyIcon(entry.icon);
        }
    }
    drives_.clear();
    SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
}

void DriveBox::Create(HWND parent, int id, const Rect& place, int dpi) {
    // Kept before the list's extra height is added, because SetItemHeights derives the closed
    // field from it, also on later density changes.
    boxHeight_ = place.height;
    // The drop-down list hangs below the box.
    Rect dropped = place;
    dropped.height += 160;
    CreateChild(parent, L"COMBOBOX", 0,
                CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, dropped, id,
                kSansSerif13, dpi);
    SetItemHeights();
}

void DriveBox::Show(const std::vector<DriveEntry>& drives) {
    ForgetDrives();
    for (const DriveEntry& drive : drives) {
        const auto letter = static_cast<wchar_t>(drive.letter);
        // Drive C labelled System reads "C: [System]"; without a label it is just "C:".
        std::wstring text = {letter, L':'};
        if (!drive.label.empty()) {
            text += L" [" + ToUtf16(drive.label) + L"]";
        }
        // Added before the combo box gets its row, so a draw request for the new row already finds
        // its entry. The box has no sorting style, which keeps both orders equal.
        drives_.push_back({drive.letter, text, DriveIcon({letter, L':', L'\\'}, drive.fixed)});
        SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void DriveBox::Select(char letter) {
    for (size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].letter == letter) {
            // The system sends no CBN_SELCHANGE for a selection set by message, so onChoose does
            // not run.
            SendMessageW(handle_, CB_SETCURSEL, i, 0);
        }
    }
}

void DriveBox::Choose() {
    const LRESULT index = SendMessageW(handle_, CB_GETCURSEL, 0, 0);
    // With nothing selected the index is CB_ERR, which is negative.
    if (index >= 0 && static_cast<size_t>(index) < drives_.size() && onChoose) {
        onChoose(drives_[static_cast<size_t>(index)].letter);
    }
}

void DriveBox::Command(WORD code) {
    // Moving through the closed box chooses at once; in the open list only closing it does.
    if (code == CBN_CLOSEUP ||
        (code == CBN_SELCHANGE && !SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0))) {
        // The list also reports closing when the selection did not change, so onChoose may get the
        // same letter again.
        Choose();
    }
}

bool DriveBox::Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Esc that closes the open list closes nothing else.
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        // Noted at key-down, while the list is still open; by the time the WM_CHAR of the same
        // press arrives the combo box has closed it. The key-down itself passes on, as it is what
        // closes the list.
        swallowEscape_ = SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0;
    } else if (message == WM_CHAR && wParam == VK_ESCAPE && swallowEscape_) {
        swallowEscape_ = false;
        return true;
    }
    return ChildControl::Filter(message, wParam, lParam, result);
}

void DriveBox::DrawItem(const DRAWITEMSTRUCT& item) {
    // The system passes -1 when there is no row to draw, such as for the field of an empty box.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= drives_.size()) {
        return;
    }
    const Entry& entry = drives_[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int iconSize = Scaled(kIconSize);
    // Centres the icon in the row: a 34-pixel row with a 32-pixel icon leaves 1 pixel above it.
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - iconSize) / 2;
    if (entry.icon != nullptr) {
        DrawIconEx(item.hDC, item.rcItem.left + Scaled(2), top, entry.icon, iconSize, iconSize, 0,
                   nullptr, DI_NORMAL);
    }
    RECT text = item.rcItem;
    text.left += iconSize + Scaled(6);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The dotted frame goes only on the closed box's field; rows of the open list show the
    // highlight alone.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_COMBOBOXEDIT) != 0) {
        DrawFocusRect(item.hDC, &item.rcItem);
    }
}

} // namespace vorkal::ui
