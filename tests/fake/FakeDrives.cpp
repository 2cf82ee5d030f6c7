// The folder chooser's drives and current folder.
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

// What Windows gives for a current folder that is a file.
constexpr uint32_t kErrorDirectoryName = 267;

} // namespace

void FakeWindows::SetDriveKind(char letter, bool fixed, const std::string& label) {
    Required(VolumeOf(letter), std::string(1, letter));
    driveKinds_[FakeUpperDrive(letter)] = {FakeUpperDrive(letter), fixed, label};
}

uint32_t FakeWindows::EnterDirectory(const std::string& path) {
    if (SetCurrentDirectory(path)) {
        return 0;
    }
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        return kErrorInvalidName;
    }
    const Located found = Locate(where);
    if (found.error != 0) {
        return found.error;
    }
    return Follow(found.node) ? kErrorDirectoryName : kErrorFileNotFound;
}

uint32_t FakeWindows::QueryCurrentDirectory(std::string& path) {
    if (currentQueryError_ != 0) {
        return currentQueryError_;
    }
    path = Join(current_);
    return 0;
}

// Every drive, ready or not; a label is read only from a fixed drive that is ready.
std::vector<DriveEntry> FakeWindows::Drives() {
    std::vector<DriveEntry> drives;
    for (const auto& [letter, volume] : volumes_) {
        auto kind = driveKinds_.find(letter);
        DriveEntry drive = kind != driveKinds_.end() ? kind->second : DriveEntry{letter, true, ""};
        if (!drive.fixed || !volume->ready) {
            drive.label.clear();
        }
        drives.push_back(drive);
    }
    return drives;
}

} // namespace vorkal
