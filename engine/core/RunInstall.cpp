// The whole installation as one fixed sequence: scan the medium, check the free space, create
// the folders, copy the files that are not there yet, then the later steps.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/copy/CopiedAhead.h"
#include "engine/copy/CopyFileStream.h"
#include "engine/copy/PlaceFile.h"
#include "engine/copy/Progress.h"
#include "engine/copy/TargetFolders.h"
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/Paths.h"
#include "engine/core/RunInstall.h"
#include "engine/core/RunOutcome.h"
#include "engine/core/Texts.h"
#include "engine/medium/ReleaseCheck.h"
#include "engine/medium/SourceScan.h"
#include "engine/start/SetupLog.h"
#include "engine/steps/Fonts.h"
#include "engine/steps/ProgramFiles.h"
#include "engine/steps/Shortcuts.h"
#include "engine/steps/SystemFiles.h"
#include "engine/steps/UninstallEntry.h"

namespace vorkal {

namespace {

// Clears TInstallState::Running however the run ends, so a later call can start again.
class RunningFlag {
  public:
    explicit RunningFlag(bool& running) : running_(running) { running_ = true; }
    ~RunningFlag() { running_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    bool& running_;
};

void LogStep(const TInstallState& state, const std::string& event) {
    if (state.Log != nullptr) {
        state.Log->Write(event);
    }
}

// Runs one of the steps after the copy between a line at its start and one at its end.
template <class Step> void LoggedStep(TInstallState& state, const char* name, Step&& step) {
    LogStep(state, std::string(name) + ": start");
    step();
    LogStep(state, std::string(name) + ": end");
}

// Every run lists the medium afresh, so a run after one that an error ended counts nothing
// twice.
void ScanMedium(TInstallState& state, Platform& platform) {
    state.SourceFolders.clear();
    state.SourceFiles.clear();
    state.SourceSizes.clear();
    state.TotalBytes = 0;
    ScanSourceFolder(state, platform, "");
}

void CheckFreeSpace(TInstallState& state, Platform& platform, InstallProgress& progress) {
    // A failed query yields -1, whose absolute value 1 marks the drive as unusable.
    state.FreeBytes = std::llabs(platform.DiskFree(DriveNumber(state.InstallDir)));
    state.TotalBytes = std::llabs(state.TotalBytes);
    if (state.FreeBytes == 1 || state.FreeBytes < state.TotalBytes) {
        progress.ShowNotice(text::kNoFreeSpace, NoticeKind::Information);
        platform.EndProcess(0);
    }
}

// Of each run of files, this thread copies the first ones itself while the second thread
// copies the small ones after them ahead; it then moves those into place, two of the seven
// calls to the system that a small file costs, so the two threads are about equally busy.
constexpr size_t kCopiedHere = 10;
constexpr size_t kCopiedAhead = 14;
// The most bytes a run of files copied on two threads may hold: events are looked at between
// runs only, so a run must stay short even on a slow medium.
constexpr int64_t kRunBytes = 256 * 1024;

// The files that the second thread copies while this one copies [first, here): those from here
// on while the run stays within kRunBytes, up to the first whose turn must come first: one named
// like another of the run (only one of them may take the name), or one the release list does not
// hold, whose error belongs after the files before it. Whether each is copied at all is asked now;
// none of the run's other files can take its name meanwhile.
std::vector<FileAhead> PlanAhead(const TInstallState& state, Platform& platform, size_t first,
                                 size_t here, std::vector<bool>& copied) {
    std::vector<FileAhead> files;
    copied.clear();
    std::unordered_set<std::string> names;
    int64_t bytes = 0;
    for (size_t i = first; i < here; ++i) {
        bytes += state.SourceSizes[i];
        names.insert(NameKey(state.SourceFiles[i]));
    }
    for (size_t i = here; i < state.SourceFiles.size() && i < here + kCopiedAhead &&
                          (bytes += state.SourceSizes[i]) <= kRunBytes;
         ++i) {
        if (!names.insert(NameKey(state.SourceFiles[i])).second) {
            break;
        }
        const std::string source = JoinPath(state.SourceDir, state.SourceFiles[i]);
        const ListedFile* expected = nullptr;
        try {
            expected = ListedFor(state, platform, source);
        } catch (const InstallError&) {
            break;
        }
        const std::string target = JoinPath(state.InstallDir, state.SourceFiles[i]);
        copied.push_back(state.DestinationIsNew || !platform.FileExists(target));
        if (copied.back()) {
            files.push_back({JoinPath(state.StartDir, source), target, expected});
        }
    }
    return files;
}

void CopyFiles(TInstallState& state, Platform& platform, InstallProgress& progress,
               const ProgressScale& scale) {
    ShippedNames shipped;
    for (const std::string& file : state.SourceFiles) {
        shipped.Add(JoinPath(state.InstallDir, file));
    }
    state.CopiedBytes = 0;
    // While copies wait under their temporary names, events are not looked at: a Yes to the quit
    // confirmation ends the process at once and would leave them there. A run of files is a few
    // milliseconds long, so the screen answers as soon.
    bool waiting = false;
    const auto pump = [&] {
        if (!waiting) {
            progress.PumpEvents();
        }
    };
    // Each file in the medium's order: its progress first, then its copy.
    const auto show = [&](size_t i) {
        state.DestPath = JoinPath(state.InstallDir, state.SourceFiles[i]);
        state.SrcPath = JoinPath(state.SourceDir, state.SourceFiles[i]);
        state.CopiedBytes += state.SourceSizes[i];
        progress.UpdateProgress(scale.Position(state.CopiedBytes),
                                text::kFileCaption + state.SrcPath);
        pump();
    };
    const std::unique_ptr<PlatformWorker> worker = platform.CreateWorker();
    const std::unique_ptr<CopiedAhead> ahead =
        worker ? std::make_unique<CopiedAhead>(platform, *worker, shipped) : nullptr;
    for (size_t first = 0; first < state.SourceFiles.size();) {
        const size_t here = std::min(first + kCopiedHere, state.SourceFiles.size());
        std::vector<bool> copiedAhead;
        std::vector<FileAhead> files;
        if (ahead) {
            files = PlanAhead(state, platform, first, here, copiedAhead);
        }
        waiting = !files.empty();
        if (waiting) {
            ahead->Start(std::move(files));
        }
        for (size_t i = first; i < here; ++i) {
            show(i);
            // An existing file is never overwritten: a destination the run made holds none, the
            // check saves the copy elsewhere, and the final move refuses an existing name all
            // the same, so a new destination costs no lookup per file. The medium is found from
            // the start folder, wherever the folder chooser has moved the current folder in the
            // meantime. Events are also looked at inside a file, so a large one never stops the
            // screen.
            if (state.DestinationIsNew || !platform.FileExists(state.DestPath)) {
                PlaceFile(platform, JoinPath(state.StartDir, state.SrcPath), state.DestPath, false,
                          shipped, ListedFor(state, platform, state.SrcPath), pump);
            }
        }
        size_t taken = 0;
        for (size_t i = here; i < here + copiedAhead.size(); ++i) {
            show(i);
            if (copiedAhead[i - here]) {
                MoveIntoPlace(platform, ahead->Take(taken++), state.DestPath, false);
            }
        }
        if (waiting) {
            waiting = false;
            pump();
        }
        first = here + copiedAhead.size();
    }
}

// The uninstall entry goes last, and only over a whole installation: a run that failed before
// it is never taken for one, and the next run completes what is missing. The person is told
// what failed, or that Windows must restart, before the finished screen.
void FinishRun(TInstallState& state, Platform& platform, InstallProgress& progress) {
    if (state.Failures.empty()) {
        LoggedStep(state, "uninstall entry", [&] { WriteUninstallEntry(state, platform); });
    } else {
        LogStep(state, "uninstall entry not written: " + std::to_string(state.Failures.size()) +
                           " steps failed; the next run completes them");
    }
    LogStep(state, state.RestartNeeded ? "restart needed: yes, to put libraries in use in place"
                                       : "restart needed: no");
    const std::string outcome = OutcomeText(state);
    if (!outcome.empty()) {
        progress.ShowOutcome(outcome);
    }
    progress.ShowFinished(state.WindowsMajor);
}

} // namespace

void RunInstall(TInstallState& state, Platform& platform, std::string destinationText,
                InstallProgress& progress) {
    if (state.Running) {
        return;
    }
    RunningFlag running(state.Running);
    state.Failures.clear();
    state.RestartNeeded = false;
    state.ReplacedAtRestart.clear();

    state.WinDirBuf = platform.WindowsDirectory();
    state.WindowsMajor = static_cast<uint8_t>(platform.Version() & 0xFF);
    progress.PumpEvents();

    platform.SetCurrentDirectory(state.StartDir);
    // Start-up found the medium; a medium taken out since must not pass for an empty one.
    if (!platform.DirectoryExists(JoinPath(state.StartDir, state.SourceDir))) {
        progress.ShowNotice(text::kMediumRemoved, NoticeKind::Warning);
        platform.EndProcess(0);
    }
    LogStep(state, "medium " + state.StartDir);
    LoadReleaseList(state, platform);
    ScanMedium(state, platform);
    LogStep(state, "medium listed: " + std::to_string(state.SourceFolders.size()) + " folders, " +
                       std::to_string(state.SourceFiles.size()) + " files, " +
                       std::to_string(state.TotalBytes) + " bytes");
    // A medium that is not the release's stops here, before anything is written.
    CheckMediumAgainstList(state, platform);

    state.InstallDir = std::move(destinationText);
    LogStep(state, "destination " + state.InstallDir);
    CheckFreeSpace(state, platform, progress);
    LogStep(state, "free space: " + std::to_string(state.FreeBytes) + " bytes");
    progress.HideNavigation();
    // Held until the run ends, so that the folder filled is the folder checked.
    LogStep(state, "folders: start");
    const HeldFolders destination = CreateTargetFolders(state, platform, progress);
    LogStep(state, "folders: end");

    const ProgressScale scale(state.TotalBytes);
    progress.ShowProgress(scale.Maximum());
    LogStep(state, "copy: start");
    CopyFiles(state, platform, progress, scale);
    LogStep(state, "copy: end, " + std::to_string(state.SourceFiles.size()) + " files, " +
                       std::to_string(state.CopiedBytes) + " bytes");

    // Every file is in place, and checked where the release list says what it must be, before
    // anything is loaded or registered.
    LoggedStep(state, "system files", [&] { InstallSystemFiles(state, platform); });
    LoggedStep(state, "fonts", [&] { InstallFonts(state, platform); });
    LoggedStep(state, "registration", [&] {
        RegisterSystemFiles(state, platform);
        RegisterFonts(state, platform);
    });
    LoggedStep(state, "program files", [&] { PrepareProgramFiles(state, platform); });
    LoggedStep(state, "shortcuts", [&] { CreateShortcuts(state, platform); });
    FinishRun(state, platform, progress);
}

} // namespace vorkal
