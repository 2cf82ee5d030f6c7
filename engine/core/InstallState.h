// The state of one installation, and the interface through which the run drives the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/medium/MediumList.h"

namespace vorkal {

class SetupLog;

// Everything the steps of an installation share. The lists hold paths relative to the
// medium's product folder, in the order the scan found them; they have no fixed capacity.
struct TInstallState {
    // Product constants, set when the destination screen is created.
    std::string FolderName;
    std::string ProgramName;
    std::string ProductTitle;
    std::string GroupName;
    std::string SourceDir;
    std::string StartDir; // the folder the medium's folders are found in

    // Set at the start of a run.
    std::string InstallDir;
    std::string WinDirBuf;
    uint8_t WindowsMajor = 0;

    // The run made the destination itself: nothing was in it, and only the administrators can
    // put anything there, so no file of the copy needs looking for before it is made.
    bool DestinationIsNew = false;

    std::string TargetDir;
    std::string SrcPath;
    std::string DestPath;

    int64_t FreeBytes = 0;
    int64_t TotalBytes = 0;
    int64_t CopiedBytes = 0;

    std::vector<std::string> SourceFolders;
    std::vector<std::string> SourceFiles;
    std::vector<int64_t> SourceSizes;

    std::vector<std::pair<std::string, std::string>> FontTable; // (data, value name)
    int32_t FontIndex = 0;
    bool FontTableRead = false; // FONT.TXT was read, so FontTable names the fonts
    // The fonts of the medium in the order the search returned them, and the lines of
    // SYSTEM.TXT: read while the files are placed, registered once every file is in place.
    std::vector<std::string> FontFiles;
    std::vector<std::string> SystemRegistrations;

    // The list of the medium's files that a release carries; none for a plain build, whose
    // medium is installed unverified.
    std::optional<MediumList> Release;

    bool Running = false; // a run is in progress; a second call is ignored

    SetupLog* Log = nullptr; // where the run's steps are written, when a log was asked for

    // How the run ends, beyond an error that stops it.
    bool MachineWideShortcuts = false; // the links go to every user's desktop and Start menu
    // In a wizard started for rights: the person who started the program, whose desktop and
    // Start menu get the links; when that person could not be taken, null and the system's
    // error code that said why.
    std::shared_ptr<PlatformPerson> StartingPerson;
    uint32_t StartingPersonError = 0;
    bool RestartNeeded = false; // a library in use is replaced when Windows restarts
    std::vector<std::string> ReplacedAtRestart; // those libraries, as the program names them
    // What failed without stopping the run, each as the person at the screen is told it; while
    // any is here the uninstall entry is not written, so the next run completes the rest.
    std::vector<std::string> Failures;
};

// Sets the product constants and StartDir, as the destination screen does when it is created.
void InitInstallState(TInstallState& state, Platform& platform);

enum class NoticeKind { Information, Warning };

// How the run drives the destination screen.
class InstallProgress {
  public:
    virtual ~InstallProgress() = default;
    virtual void PumpEvents() = 0;
    virtual void ShowNotice(const std::string& text, NoticeKind kind) = 0;
    virtual void HideNavigation() = 0;
    virtual void ShowProgress(int32_t maximum) = 0;
    virtual void UpdateProgress(int32_t position, const std::string& caption) = 0;
    virtual void ShowFinished(uint8_t windowsMajor) = 0;
    // Before ShowFinished, when the installation is not whole or needs Windows restarted: the
    // text that says so. A run without a person has it in its log and exit code instead.
    virtual void ShowOutcome(const std::string& text) { static_cast<void>(text); }
};

} // namespace vorkal
