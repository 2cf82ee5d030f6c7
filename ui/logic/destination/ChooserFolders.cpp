/*
 * Ties the drive shown and the folder list to the process's current folder. SetDirectory enters
 * the folder, reads its name back, builds the view from its listing and then picks the drive;
 * ChooseDrive goes the same way from a letter. ListDrives has to come first, since ShowDriveOf
 * accepts only letters found in drives_.
 */
#include "ui/logic/destination/ChooserFolders.h"

#include <cstdio>

#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"
#include "engine/core/Texts.h"

namespace vorkal::ui {

namespace {

// A drive letter in upper case. By hand: the C library's toupper is no function of Windows
// XP's msvcrt.dll.
char UpperDrive(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

} // namespace

void ChooserFolders::ListDrives() {
    drives_ = platform_.Drives();
    const char shown = drive_;
    // Cleared first, so a drive missing from the new list leaves 0.
    drive_ = 0;
    if (shown != 0) {
        ShowDriveOf(std::string(1, shown));
    }
}

bool ChooserFolders::SetDirectory(const std::string& folder) {
    if (!directory_.empty() && SameName(folder, directory_)) {
        return false;
    }
    if (const uint32_t error = platform_.EnterDirectory(folder)) {
        RaiseIoError(error);
    }
    std::string entered;
    if (const uint32_t error = platform_.QueryCurrentDirectory(entered)) {
        // Back where the list still is, so that list and process agree.
        if (!directory_.empty()) {
            platform_.EnterDirectory(directory_);
        }
        RaiseIoError(error);
    }
    // Stored only after both calls succeeded, and in the form the system reports, which may differ
    // from folder.
    directory_ = entered;
    std::vector<FindEntry> entries;
    platform_.ListDirectory(WithTrailingBackslash(directory_) + "*.*", entries);
    view_ = BuildFolderView(directory_, entries);
    ShowDriveOf(directory_);
    return true;
}

bool ChooserFolders::ChooseDrive(char letter) {
    const char chosen = UpperDrive(letter);
    if (chosen == drive_) {
        return false;
    }
    drive_ = chosen;
    // On Windows a letter and colon without a backslash, such as D:, means that drive's current
    // folder, not its root.
    SetDirectory(platform_.FullPath(std::string(1, drive_) + ":"));
    return true;
}

void ChooserFolders::RaiseIoError(uint32_t error) {
    char text[64];
    std::snprintf(text, sizeof text, text::kIoError, static_cast<int>(error));
    throw InstallError(ErrorKind::System, "", text);
}

void ChooserFolders::ShowDriveOf(const std::string& folder) {
    const char letter = folder.empty() ? 0 : UpperDrive(folder[0]);
    for (const DriveEntry& drive : drives_) {
        // A first character that is no listed letter, such as the backslash of a network path,
        // leaves drive_ unchanged.
        if (drive.letter == letter) {
            drive_ = letter;
        }
    }
}

} // namespace vorkal::ui
