/*
 * Shows a folder tree as an indented, owner-drawn list box and reports the path to open on Enter
 * or a double click. Show copies the whole view and refills the list from it in the same order, so
 * a row index leads straight to the item with its path, level and open state. Opening changes
 * nothing here by itself: onOpen gets the path, and the list changes when Show is called with a
 * new view.
 */
#include "ui/kit/FolderList.h"

#include "win32/LateLibraries.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

namespace {

constexpr int kIconSize = 16;
constexpr int kIndent = 10;

// The name is only a placeholder: with SHGFI_USEFILEATTRIBUTES the shell goes by the directory
// attribute and looks for no such folder. The caller has to destroy the icon.
HICON FolderIcon(bool open) {
    SHFILEINFOW info = {};
    late::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                         SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES |
                             (open ? SHGFI_OPENICON : 0u));
    return info.hIcon;
}

} // namespace

FolderList::~FolderList() {
    // Both icons are still null when the list was never filled.
    if (closedIcon_ != nullptr) {
        DestroyIcon(closedIcon_);
    }
    if (openIcon_ != nullptr) {
        DestroyIcon(openIcon_);
    }
}

void FolderList::Create(HWND parent, int id, const Rect& place, int dpi) {
    CreateChild(parent, L"LISTBOX", WS_EX_CLIENTEDGE,
                LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                    WS_VSCROLL,
                place, id, kSansSerif11, dpi);
    SetItemHeights();
}

void FolderList::Show(const FolderView& view) {
    // The shell's icons are asked for when the list is first filled: at start they would hold
    // back the first screen.
    if (closedIcon_ == nullptr && openIcon_ == nullptr) {
        closedIcon_ = FolderIcon(false);
        openIcon_ = FolderIcon(true);
    }
    // Replaced before the rows are, because DrawItem and OpenSelected look rows up in it by index.
    view_ = view;
    // Keeps the list from repainting for each added row. Turning redrawing back on does not paint
    // by itself, hence the InvalidateRect at the end.
    SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(handle_, LB_RESETCONTENT, 0, 0);
    // The entries keep their texts, for screen readers and for typing a name's first letter.
    for (const FolderItem& item : view_.items) {
        SendMessageW(handle_, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ToUtf16(item.text).c_str()));
    }
    SendMessageW(handle_, LB_SETCURSEL, view_.currentIndex, 0);
    SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(handle_, nullptr, TRUE);
}

void FolderList::OpenSelected() {
    const LRESULT index = SendMessageW(handle_, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, a negative value, when no row is selected.
    if (index >= 0 && static_cast<size_t>(index) < view_.items.size() && onOpen) {
        // A copy: opening the folder shows the list anew.
        const std::string folder = view_.items[static_cast<size_t>(index)].path;
        onOpen(folder);
    }
}

void FolderList::Command(WORD code) {
    if (code == LBN_DBLCLK) {
        OpenSelected();
    }
}

bool FolderList::Filter(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Only the key-down is taken here; the WM_CHAR of Enter goes through the base class and can
    // still reach onKeyPress.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        OpenSelected();
        return true;
    }
    return ChildControl::Filter(message, wParam, lParam, result);
}

void FolderList::SetItemHeights() {
    // In a list with fixed owner-drawn rows this one height holds for all of them.
    SendMessageW(handle_, LB_SETITEMHEIGHT, 0, Scaled(kItemHeight));
}

void FolderList::DrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= view_.items.size()) {
        return;
    }
    const FolderItem& entry = view_.items[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Clears the full row first, so that a highlight or focus frame from an earlier state does not
    // remain beside or under the new drawing.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    const int iconSize = Scaled(kIconSize);
    // An item at level 3 starts at 2 + 3 * 10 = 32 pixels at 100%, and at 64 at 192 dpi.
    const int left = item.rcItem.left + Scaled(2 + entry.level * kIndent);
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - iconSize) / 2;
    HICON icon = entry.open ? openIcon_ : closedIcon_;
    if (icon != nullptr) {
        DrawIconEx(item.hDC, left, top, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    }
    const std::wstring text = ToUtf16(entry.text);
    RECT textRect = item.rcItem;
    textRect.left = left + iconSize + Scaled(3);
    HDC dc = item.hDC;
    // Measured in a copy, as DT_CALCRECT shrinks the rectangle to the text. Its right edge then
    // ends the highlight, which covers just the name and not the icon or the rest of the row.
    RECT measured = textRect;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Of these 4 pixels, 2 are used up by the shift of the drawn text below, leaving the same
    // margin on both sides of the name.
    textRect.right = measured.right + Scaled(4);
    if (selected) {
        FillRect(dc, &textRect, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT drawn = textRect;
    drawn.left += Scaled(2);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Drawn last: DrawFocusRect inverts the pixels it finds, so a fill after it would wipe the
    // frame out.
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(dc, &textRect);
    }
}

} // namespace vorkal::ui
