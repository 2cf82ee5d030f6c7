#include "engine/StartUp.h"

#include "engine/Paths.h"

namespace vorkal {

namespace {

bool HoldsMedium(Platform& platform, const TInstallState& state, const std::string& folder) {
    return !folder.empty() && platform.DirectoryExists(JoinPath(folder, state.SourceDir));
}

} // namespace

WizardStart PrepareWizardStart(TInstallState& state, Platform& platform) {
    const std::string current = platform.CurrentDirectory();
    const std::string program = platform.ProgramFolder();
    if (HoldsMedium(platform, state, current)) {
        state.StartDir = current;
    } else if (HoldsMedium(platform, state, program)) {
        state.StartDir = program;
    } else {
        return WizardStart::MediumMissing;
    }

    switch (platform.ProcessElevation()) {
    case Elevation::Unavailable:
    case Elevation::Elevated:
        return WizardStart::Run;
    case Elevation::Limited:
        break;
    }
    // A copy that was started elevated and still is not (elevation switched off) must not
    // start yet another one.
    if (platform.RelaunchedForRights() || platform.RelaunchElevated(current) != 0) {
        return WizardStart::RightsRefused;
    }
    return WizardStart::Relaunched;
}

} // namespace vorkal
