// What the folder chooser's drive box and folder list stand for: the drives offered, the drive
// the box shows, and the folder the list shows, which is always the process's current folder
// too. Everything goes through the Platform, so the chooser's moves run on the fake as well.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "ui/logic/destination/FolderItems.h"

namespace vorkal::ui {

class ChooserFolders {
  public:
    explicit ChooserFolders(Platform& platform) : platform_(platform) {}

    // Lists the drives the system has now. The drive shown before stays shown, as long as it
    // is still there.
    void ListDrives();
    const std::vector<DriveEntry>& Drives() const { return drives_; }
    // The letter of the drive the box shows, in upper case; 0 before any is shown.
    char Drive() const { return drive_; }

    const std::string& Directory() const { return directory_; }
    const FolderView& View() const { return view_; }

    // Makes folder the current folder of the list and of the process, and shows its drive.
    // False when the list shows it already, and nothing happens. A folder that cannot be
    // entered, or whose name cannot be read back once entered, raises "I/O error %d" with the
    // system's code, and the list and the process's current folder stay as they were.
    bool SetDirectory(const std::string& folder);
    // The user chose a drive: the box shows it, and the list moves to that drive's current
    // folder, as SetDirectory; when the drive cannot be read, the box still shows it. True when
    // the box showed another drive before; else nothing happens.
    bool ChooseDrive(char letter);

  private:
    [[noreturn]] static void RaiseIoError(uint32_t error);
    void ShowDriveOf(const std::string& folder);

    Platform& platform_;
    std::vector<DriveEntry> drives_;
    char drive_ = 0;
    std::string directory_;
    FolderView view_;
};

} // namespace vorkal::ui
