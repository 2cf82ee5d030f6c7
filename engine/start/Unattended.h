// How a start with switches goes: what happens before any screen, and the installation of
// /quiet and /passive, which asks nothing and says everything through the log and the exit
// code. All of it without a window, so the fake reaches every path.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ExitCodes.h"
#include "engine/core/InstallState.h"
#include "engine/start/SetupLog.h"
#include "engine/start/Switches.h"

namespace vorkal {

enum class StartAction {
    Wizard,         // the screens
    Unattended,     // /quiet or /passive
    ShowSwitches,   // /? with the wizard: the box that lists the switches, then exit code 0
    ShowFault,      // an invalid line with the wizard: the box, then exit code 1639
    FrontOtherCopy, // the wizard runs already: its screen comes to the front, exit code 0
    ShowNotice,     // the box of the start's last notice, then the plan's exit code
    End,            // ends at once with the plan's exit code, having said why in the log
};

struct StartPlan {
    StartAction action = StartAction::Wizard;
    unsigned exitCode = kExitInstalled;
    const char* notice = nullptr; // what ShowNotice shows
};

// Opens the log the line names (the copy started for rights takes over the one the first copy
// opened) and writes its first lines; then, in the copy that will install (one with rights),
// claims the product's one installation at a time.
StartPlan PlanStart(const Switches& line, const std::vector<std::string>& arguments,
                    Platform& platform, SetupLog& log);

// Drives a screen, when there is one, through an unattended run: a notice is written to the
// log instead of shown, and ends the process with its exit code.
class UnattendedProgress : public InstallProgress {
  public:
    UnattendedProgress(Platform& platform, SetupLog& log, InstallProgress* screen)
        : platform_(platform), log_(log), screen_(screen) {}
    void PumpEvents() override;
    void ShowNotice(const std::string& text, NoticeKind kind) override;
    void HideNavigation() override;
    void ShowProgress(int32_t maximum) override;
    void UpdateProgress(int32_t position, const std::string& caption) override;
    void ShowFinished(uint8_t windowsMajor) override;

  private:
    Platform& platform_;
    SetupLog& log_;
    InstallProgress* screen_;
};

// The destination a start begins with: the one /dir= names, held to the folder chooser's
// rules, else the default. Empty, with the notice that says why, for a /dir= the chooser would
// refuse.
std::optional<std::string>
PresetDestination(const Switches& line, const std::string& defaultDestination, const char*& notice);

// What comes before an unattended installation: the destination the line names (or the given
// default), the installed product, the medium and the rights. Returns true, with the
// destination, when the installation may go on; otherwise false with the exit code to end with.
// An installed product ends the start with 0 and is never launched.
bool PrepareUnattended(const Switches& line, const std::string& defaultDestination,
                       TInstallState& state, Platform& platform, SetupLog& log,
                       std::string& destination, unsigned& exitCode);

// The installation itself; its exit code. A notice ends the process from the progress above.
unsigned InstallUnattended(TInstallState& state, Platform& platform, SetupLog& log,
                           const std::string& destination, InstallProgress& progress);

} // namespace vorkal
