#include "engine/start/StartUp.h"

#include "engine/core/Paths.h"
#include "engine/start/SetupLog.h"

namespace vorkal {

namespace {

// The argument that marks the copy started for rights, the one that hands it the medium the
// first copy chose, and the one that hands it the log the first copy opened.
constexpr const char* kRelaunchedForRights = "/relaunched-for-rights";
constexpr const char* kMediumArgument = "/medium=";
constexpr const char* kLogArgument = "/log-from=";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// How many of the arguments are the ones PrepareWizardStart put first.
size_t OwnArgumentCount(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || arguments[0] != kRelaunchedForRights ||
        !StartsWith(arguments[1], kMediumArgument)) {
        return 0;
    }
    return arguments.size() >= 3 && StartsWith(arguments[2], kLogArgument) ? 3 : 2;
}

bool HoldsMedium(Platform& platform, const TInstallState& state, const std::string& folder) {
    return !folder.empty() && platform.DirectoryExists(JoinPath(folder, state.SourceDir));
}

// The medium a copy started for rights was handed; "" when it was handed none.
std::string HandedMedium(const std::vector<std::string>& arguments) {
    const std::string prefix = kMediumArgument;
    for (const std::string& argument : arguments) {
        if (argument.compare(0, prefix.size(), prefix) == 0) {
            return argument.substr(prefix.size());
        }
    }
    return std::string();
}

} // namespace

std::vector<std::string> CallerArguments(Platform& platform) {
    std::vector<std::string> arguments = platform.Arguments();
    arguments.erase(arguments.begin(), arguments.begin() + OwnArgumentCount(arguments));
    return arguments;
}

std::string HandedLog(Platform& platform) {
    const std::vector<std::string> arguments = platform.Arguments();
    const size_t own = OwnArgumentCount(arguments);
    return own == 3 ? arguments[2].substr(std::string(kLogArgument).size()) : std::string();
}

bool StartedForRights(Platform& platform) {
    for (const std::string& argument : platform.Arguments()) {
        if (argument == kRelaunchedForRights) {
            return true;
        }
    }
    return false;
}

void HoldStartingPerson(TInstallState& state, Platform& platform) {
    state.StartingPerson.reset();
    state.StartingPersonError = 0;
    if (!StartedForRights(platform)) {
        return;
    }
    uint32_t error = 0;
    state.StartingPerson = platform.TakeStartingPerson(error);
    if (state.StartingPerson == nullptr) {
        // A failure without a code must still read as one.
        state.StartingPersonError = error != 0 ? error : kErrorAccessDenied;
    }
}

std::string MediumFolder(const TInstallState& state, Platform& platform) {
    if (StartedForRights(platform)) {
        // The elevated copy takes the medium it was handed and nothing else: its current folder
        // is whatever the first copy's was, which anyone may have been able to write.
        const std::string medium = HandedMedium(platform.Arguments());
        return HoldsMedium(platform, state, medium) ? medium : std::string();
    }
    // Beside the program first: started by a double click or from the medium's root, both
    // folders are the same; started from a prompt elsewhere, that folder is someone else's.
    const std::string program = platform.ProgramFolder();
    if (HoldsMedium(platform, state, program)) {
        return program;
    }
    const std::string current = platform.CurrentDirectory();
    return HoldsMedium(platform, state, current) ? current : std::string();
}

WizardStart PrepareWizardStart(TInstallState& state, Platform& platform) {
    const bool relaunched = StartedForRights(platform);
    const std::string medium = MediumFolder(state, platform);
    if (medium.empty()) {
        return WizardStart::MediumMissing;
    }
    state.StartDir = medium;

    switch (platform.ProcessElevation()) {
    case Elevation::Unavailable:
    case Elevation::Elevated:
        return WizardStart::Run;
    case Elevation::Limited:
        break;
    }
    // The caller's switches go along after the program's own, so that the elevated copy does
    // what was asked of this one.
    std::vector<std::string> arguments = {kRelaunchedForRights, kMediumArgument + state.StartDir};
    // The log this copy opened with the rights of the person who named it is what the elevated
    // copy writes to: it never opens a name it was handed, which could lead it, with its rights,
    // to a file of someone else's choosing (a link changed while the consent prompt waits).
    if (state.Log != nullptr && state.Log->IsOpen()) {
        arguments.push_back(kLogArgument + state.Log->HandOver());
    }
    const std::vector<std::string> caller = platform.Arguments();
    arguments.insert(arguments.end(), caller.begin(), caller.end());
    // A copy that was started elevated and still is not (elevation switched off) must not
    // start yet another one.
    if (relaunched) {
        return WizardStart::RightsRefused;
    }
    switch (platform.RelaunchElevated(state.StartDir, arguments)) {
    case 0:
        return WizardStart::Relaunched;
    case kErrorCancelled:
        return WizardStart::ConsentRefused;
    default:
        return WizardStart::RightsRefused;
    }
}

} // namespace vorkal
