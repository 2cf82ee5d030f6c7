/*
 * Decides how a start of the setup goes on and carries an installation through, reporting its
 * outcome as log lines and an exit code. PlanStart opens a requested log before it weighs the
 * switches, so later refusals can be written there, and answers with an action. PrepareUnattended
 * then settles the destination and the rights, and only when it returns true is there an
 * installation left for InstallUnattended to run. UnattendedProgress stands between such a run and
 * an optional screen: drawing calls pass through when there is one, while a notice ends the
 * process.
 */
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
    const bool limited = platform.ProcessElevation() == Elevation::Limited;
    if (line.logFile) {
        // The copy started for rights writes to the file the first copy opened; a copy with
        // rights of its own opens the name itself, through no link at all.
        const bool opened = StartedForRights(platform)
                                ? log.Take(platform, HandedLog(platform))
                                : log.Open(platform, *line.logFile,
                                           limited ? LinkRule::LastPart : LinkRule::EveryPart);
        // A log that was asked for but cannot be opened ends the start before the other checks,
        // even for a faulty command line or a request for help.
        if (!opened) {
            return {StartAction::End, kExitFailed};
        }
    }
    LogStart(log, platform, arguments);
    // Checked before help, so a faulty line that also asks for help still ends with
    // kExitInvalidCommandLine.
    if (!line.valid) {
        log.Notice(text::kInvalidCommandLine, line.fault);
        return {line.mode == RunMode::Quiet ? StartAction::End : StartAction::ShowFault,
                kExitInvalidCommandLine};
    }
    if (line.help) {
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
        // A second wizard counts as success, since the user gets the screen that is already
        // running; an unattended start has done nothing for its caller and says so through a code
        // of its own.
        if (line.mode == RunMode::Wizard) {
            log.Write("the wizard runs already: its screen comes to the front");
            return {StartAction::FrontOtherCopy, kExitInstalled};
        }
        log.Notice(text::kAlreadyRunning);
        return {StartAction::End, kExitAlreadyRunning};
    case SingleRun::Failed:
        log.Notice(text::kSingleRunFailed);
        if (line.mode == RunMode::Quiet) {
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

// The exit code is looked up from the notice's text; the kind plays no part.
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

// True means the caller goes on to install, and exitCode is then left untouched; each return of
// false has set it.
bool PrepareUnattended(const Switches& line, const std::string& defaultDestination,
                       TInstallState& state, Platform& platform, SetupLog& log,
                       std::string& destination, unsigned& exitCode) {
    destination = defaultDestination;
    state.Log = &log;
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
    // Looked up before PrepareWizardStart, so a program that is already there ends the run without
    // needing the medium or starting another copy.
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
    // A failure that arrives as a std::exception becomes a log line and kExitFailed; one reported
    // through UnattendedProgress::ShowNotice ends the process from within RunInstall instead.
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
