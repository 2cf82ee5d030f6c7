#include "engine/Unattended.h"

#include <exception>

#include "engine/InstallError.h"
#include "engine/InstalledCheck.h"
#include "engine/RunInstall.h"
#include "engine/StartUp.h"
#include "engine/Texts.h"

namespace vorkal {

StartPlan PlanStart(const Switches& line, const std::vector<std::string>& arguments,
                    Platform& platform, SetupLog& log) {
    if (line.logFile && !log.Open(platform, *line.logFile)) {
        return {StartAction::End, kExitFailed};
    }
    LogStart(log, platform, arguments);
    if (!line.valid) {
        log.Notice(text::kInvalidCommandLine, line.fault);
        return {line.mode == RunMode::Quiet ? StartAction::End : StartAction::ShowFault,
                kExitInvalidCommandLine};
    }
    if (line.help) {
        return {StartAction::ShowSwitches, kExitInstalled};
    }
    if (!StartedForRights(platform) && !platform.ClaimSingleRun()) {
        if (line.mode == RunMode::Wizard) {
            log.Write("the wizard runs already: its screen comes to the front");
            return {StartAction::FrontOtherCopy, kExitInstalled};
        }
        log.Notice(text::kAlreadyRunning);
        return {StartAction::End, kExitAlreadyRunning};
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
    destination = defaultDestination;
    if (line.destination) {
        const char* notice = nullptr;
        const std::optional<std::string> chosen = DestinationFromSwitch(*line.destination, notice);
        if (!chosen) {
            log.Notice(notice);
            exitCode = NoticeEndFor(notice).code;
            return false;
        }
        destination = *chosen;
    }
    const std::string installed = InstalledProgram(platform);
    if (!installed.empty()) {
        log.Write("already installed: " + installed + "; nothing done");
        exitCode = kExitInstalled;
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
    try {
        RunInstall(state, platform, destination, progress);
    } catch (const std::exception& error) {
        log.Notice(error.what());
        return kExitFailed;
    }
    log.Write("installed");
    return kExitInstalled;
}

} // namespace vorkal
