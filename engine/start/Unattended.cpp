#include "engine/start/Unattended.h"

#include <algorithm>
#include <exception>

#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"
#include "engine/core/RunInstall.h"
#include "engine/core/RunOutcome.h"
#include "engine/core/Texts.h"
#include "engine/start/InstalledCheck.h"
#include "engine/start/StartUp.h"
#include "engine/steps/Registry.h"
#include "engine/steps/UninstallEntry.h"

namespace vorkal {

namespace {

// An unattended run leaves a log for whoever looks after it, asked for or not; one that cannot
// be opened there is no reason to stop, since nobody asked for it. The account's temporary
// folder is one its user can change, so no link is followed on the way to it.
void OpenDefaultLog(Platform& platform, SetupLog& log) {
    const std::string folder = platform.TemporaryFolder();
    if (!folder.empty()) {
        log.Open(platform, JoinPath(folder, text::kDefaultLogName), LinkRule::EveryPart);
    }
}

// The version the uninstall entry records; "" when it records none that can be read.
std::string InstalledVersion(Platform& platform) {
    RegistryKey key(platform, RootKey::LocalMachine);
    if (!key.OpenReadOnly(std::string(text::kUninstallKey) + text::kProgramName)) {
        return std::string();
    }
    try {
        return key.ReadString("DisplayVersion");
    } catch (const InstallError&) {
        return std::string();
    }
}

// An installed product is left as it is. When the medium carries another version, the run
// says so with 1638: a package manager must not take that for an upgrade that happened.
unsigned EndOverInstalled(const TInstallState& state, Platform& platform, SetupLog& log,
                          const std::string& installed) {
    const std::string folder = MediumFolder(state, platform);
    const std::string medium =
        ProductVersion(platform, folder.empty() ? std::string()
                                                : JoinPath(JoinPath(folder, state.SourceDir),
                                                           state.ProgramName + ".dat"));
    const std::string recorded = InstalledVersion(platform);
    log.Write("installed version " + (recorded.empty() ? std::string("unknown") : recorded) +
              ", this medium's version " + (medium.empty() ? std::string("unknown") : medium));
    if (!recorded.empty() && !medium.empty() && recorded != medium) {
        log.Write("another version is installed: " + installed + "; nothing done");
        return kExitOtherVersion;
    }
    log.Write("already installed: " + installed + "; nothing done");
    return kExitInstalled;
}

} // namespace

std::optional<std::string> PresetDestination(const Switches& line,
                                             const std::string& defaultDestination,
                                             const char*& notice) {
    notice = nullptr;
    if (!line.destination) {
        return defaultDestination;
    }
    return DestinationFromSwitch(*line.destination, notice);
}

StartPlan PlanStart(const Switches& line, const std::vector<std::string>& arguments,
                    Platform& platform, SetupLog& log) {
    const bool limited = platform.ProcessElevation() == Elevation::Limited;
    if (line.logFile) {
        // The copy started for rights writes to the file the first copy opened; a copy with
        // rights of its own opens the name itself, through no link at all.
        const bool opened = StartedForRights(platform)
                                ? log.Take(platform, HandedLog(platform))
                                : log.Open(platform, *line.logFile,
                                           limited ? LinkRule::LastPart : LinkRule::EveryPart);
        if (!opened) {
            return {StartAction::End, kExitLogFailed};
        }
    } else if (line.mode != RunMode::Wizard) {
        OpenDefaultLog(platform, log);
    }
    LogStart(log, platform, arguments);
    // With /quiet or /passive there may be nobody to close a box, and a box nobody closes
    // holds the deployment until its time runs out: what the box would say goes to the log.
    const bool screens = line.mode == RunMode::Wizard;
    if (!line.valid) {
        log.Notice(text::kInvalidCommandLine, line.fault);
        return {screens ? StartAction::ShowFault : StartAction::End, kExitInvalidCommandLine};
    }
    if (line.help) {
        if (!screens) {
            const std::string list = SwitchList();
            for (size_t start = 0; start <= list.size();) {
                const size_t end = std::min(list.find('\n', start), list.size());
                log.Write("usage: " + list.substr(start, end - start));
                start = end + 1;
            }
            return {StartAction::End, kExitInstalled};
        }
        return {StartAction::ShowSwitches, kExitInstalled};
    }
    // Only the copy that installs claims the one installation at a time; a copy without rights
    // starts one that has them, which claims it.
    if (limited) {
        return {line.mode == RunMode::Wizard ? StartAction::Wizard : StartAction::Unattended,
                kExitInstalled};
    }
    switch (platform.ClaimSingleRun()) {
    case SingleRun::Claimed:
        break;
    case SingleRun::Taken:
        // Whoever gave switches waits for an exit code, which must not say "installed".
        if (!line.any) {
            log.Write("the wizard runs already: its screen comes to the front");
            return {StartAction::FrontOtherCopy, kExitInstalled};
        }
        log.Notice(text::kAlreadyRunning);
        return {StartAction::End, kExitAlreadyRunning};
    case SingleRun::Failed:
        log.Notice(text::kSingleRunFailed);
        if (line.mode != RunMode::Wizard) {
            return {StartAction::End, kExitFailed};
        }
        return {StartAction::ShowNotice, line.any ? kExitFailed : kExitInstalled,
                text::kSingleRunFailed};
    }
    return {line.mode == RunMode::Wizard ? StartAction::Wizard : StartAction::Unattended,
            kExitInstalled};
}

void UnattendedProgress::PumpEvents() {
    if (screen_ != nullptr) {
        screen_->PumpEvents();
    }
}

void UnattendedProgress::ShowNotice(const std::string& text, NoticeKind) {
    log_.Notice(text);
    platform_.EndProcess(NoticeEndFor(text).code);
}

void UnattendedProgress::HideNavigation() {
    if (screen_ != nullptr) {
        screen_->HideNavigation();
    }
}

void UnattendedProgress::ShowProgress(int32_t maximum) {
    if (screen_ != nullptr) {
        screen_->ShowProgress(maximum);
    }
}

void UnattendedProgress::UpdateProgress(int32_t position, const std::string& caption) {
    if (screen_ != nullptr) {
        screen_->UpdateProgress(position, caption);
    }
}

// The screen is not turned into the finished one: the run closes itself.
void UnattendedProgress::ShowFinished(uint8_t) {}

bool PrepareUnattended(const Switches& line, const std::string& defaultDestination,
                       TInstallState& state, Platform& platform, SetupLog& log,
                       std::string& destination, unsigned& exitCode) {
    state.Log = &log;
    const char* notice = nullptr;
    const std::optional<std::string> chosen = PresetDestination(line, defaultDestination, notice);
    if (!chosen) {
        log.Notice(notice);
        exitCode = NoticeEndFor(notice).code;
        return false;
    }
    destination = *chosen;
    const std::string installed = InstalledProgram(platform);
    if (!installed.empty()) {
        exitCode = EndOverInstalled(state, platform, log, installed);
        return false;
    }
    switch (PrepareWizardStart(state, platform)) {
    case WizardStart::Run:
        return true;
    case WizardStart::MediumMissing:
        log.Notice(text::kMediumNotFound);
        exitCode = NoticeEndFor(text::kMediumNotFound).code;
        return false;
    case WizardStart::RightsRefused:
        log.Notice(text::kRightsNeeded);
        exitCode = kExitRightsRefused;
        return false;
    case WizardStart::ConsentRefused:
        log.Notice(text::kRightsNeeded, " (the consent prompt was answered No)");
        exitCode = kExitCancelled;
        return false;
    case WizardStart::Relaunched:
        break;
    }
    // The caller sees the real result: the elevated copy's.
    log.Write("started again with administrator rights; waiting for that copy");
    exitCode = platform.WaitForRelaunched();
    log.Write("the copy with administrator rights ended with " + std::to_string(exitCode));
    return false;
}

unsigned InstallUnattended(TInstallState& state, Platform& platform, SetupLog& log,
                           const std::string& destination, InstallProgress& progress) {
    state.Log = &log;
    state.MachineWideShortcuts = true;
    try {
        RunInstall(state, platform, destination, progress);
    } catch (const std::exception& error) {
        log.Notice(error.what(), ErrorNumberDetail(error));
        return kExitFailed;
    }
    const unsigned code = OutcomeCode(state);
    log.Write(code == kExitInstalled       ? "installed"
              : code == kExitRestartNeeded ? "installed; Windows must restart to finish"
                                           : "not installed whole: the next run completes it");
    return code;
}

} // namespace vorkal
