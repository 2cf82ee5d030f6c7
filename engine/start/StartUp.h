// What start-up settles once the installed-product check has let the wizard run: where the
// medium is, and that the wizard runs with the rights an installation needs.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

enum class WizardStart {
    Run,            // the medium is found and the rights are there: show the wizard
    MediumMissing,  // neither the current folder nor the program's folder holds the medium
    Relaunched,     // an elevated copy of the program has taken over
    RightsRefused,  // elevation did not happen
    ConsentRefused, // the person asked for the rights said no
};

// Sets StartDir to the folder holding the medium's product folder: the folder of the program's
// own file, else the current folder (a copy of setup.exe started from elsewhere). Where the
// system can elevate and this process is not elevated, starts the program again elevated and
// hands it that medium, which is all the elevated copy uses, and the log state.Log holds open.
WizardStart PrepareWizardStart(TInstallState& state, Platform& platform);

// The folder holding the medium's product folder, as PrepareWizardStart looks for it; "" when
// there is none.
std::string MediumFolder(const TInstallState& state, Platform& platform);

// True in the copy of the program that PrepareWizardStart started for rights.
bool StartedForRights(Platform& platform);

// The arguments the program's caller gave: in the copy started for rights, those after the
// ones PrepareWizardStart put first.
std::vector<std::string> CallerArguments(Platform& platform);

// In a wizard's copy started for rights, at its very start: takes hold of the person who
// started the program, for whom the shortcuts are made (state.StartingPerson), or keeps the
// system's reason why that person cannot be had (state.StartingPersonError). Anywhere else
// nothing is taken.
void HoldStartingPerson(TInstallState& state, Platform& platform);

// In the copy started for rights: the text by which it takes over the log the first copy
// opened; "" when it was handed none.
std::string HandedLog(Platform& platform);

} // namespace vorkal
