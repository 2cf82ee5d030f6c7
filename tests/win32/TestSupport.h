// Scratch folders, small file helpers and Wine awareness for the tests against the real
// system. The file helpers call Windows directly, so a fault of the platform layer cannot hide
// in its own set-up.
#pragma once

#include <string>
#include <vector>

#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal::test {

// A fresh folder under the user's temporary folder, removed with all it holds at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& Path() const { return path_; } // full path, no trailing backslash
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

void MakeFolder(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
void SetAttributes(const std::string& path, DWORD attributes);
// Deletes a file by name, as a test's own tidying does; true when it went.
bool RemoveFile(const std::string& path);

// Every folder (ending in "\") and file below folder, relative to it, sorted.
std::vector<std::string> TreeOf(const std::string& folder);

// The system's text for an error code, straight from Windows.
std::string SystemText(DWORD error);

// What a saved shell link holds, read back through the shell's own link object (COM must be
// started on the calling thread).
struct LinkContent {
    std::string target;
    std::string folder;
};
LinkContent ReadLink(const std::string& linkFile);

// Removes the product's links from the user's desktop and Start menu, and its group there.
void RemoveProductLinks(Win32Platform& platform);

// The folder recordfolder.exe, copied to program and started, recorded as its working folder;
// "" with a failure when it leaves no record in time.
std::string RecordedFolder(Win32Platform& platform, const std::string& program);

bool KeyExists(HKEY root, const std::string& path);
// A REG_SZ value's text; "<missing>" when the value is not there or is of another type.
std::string RegistryText(HKEY root, const std::string& key, const std::string& name);

// A file of this program's build, found beside the test executable.
std::string FixturePath(const std::string& fileName);

// Runs a program with the given command line in the given current folder and waits a minute
// at most; its exit code, or STILL_ACTIVE when it was still running (it is ended then).
DWORD RunProgram(const std::wstring& commandLine, const std::string& folder);

// Polls until the condition holds or the time is up.
template <typename Condition> bool WaitFor(Condition condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition()) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(50);
    }
    return true;
}

// A file held open through a handle of its own, as another program holds it.
class HeldFile {
  public:
    // Another program's handle on the file: reading unless access says otherwise.
    HeldFile(const std::string& path, DWORD shareMode, DWORD access = GENERIC_READ);
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile();
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

bool RunningOnWine();
// Wine run by the Unix superuser, for whom the Unix permissions behind read-only files do not
// hold.
bool RunningOnWineAsRoot();

// A behaviour Windows has and Wine, here, is known to lack (gapHere). Where there is no gap it
// must hold. Where there is, it is expected not to hold and is reported as a known Wine gap;
// should it hold after all, the test fails so that the mark is taken away.
void ExpectUnlessWineGap(bool holds, bool gapHere, const std::string& what);
inline void ExpectUnlessWineGap(bool holds, const std::string& what) {
    ExpectUnlessWineGap(holds, RunningOnWine(), what);
}

} // namespace vorkal::test
