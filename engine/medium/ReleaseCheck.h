// How a run holds the medium to the release list its setup.exe carries: the list is read once at
// the start, the medium's folders must hold exactly the files it gives, and every file read
// later is checked against its entry.
#pragma once

#include <string>
#include <vector>

#include "engine/core/InstallState.h"

namespace vorkal {

// Reads the list the running program carries into state.Release and says in the log whether
// the medium is verified. A list that cannot be read means the program's own file is damaged:
// InstallError (MediumAltered) naming it.
void LoadReleaseList(TInstallState& state, Platform& platform);

// With a list: throws InstallError (MediumAltered, naming the file) unless the product tree the
// scan found, and the files of System\ and Fonts\, are exactly those listed, with their sizes.
// Runs before anything is written.
void CheckMediumAgainstList(const TInstallState& state, Platform& platform);

// The entries of System\ or Fonts\ (given as "System" or "Fonts") as the steps install them:
// every entry of the top level, hidden and system ones included; none when the folder is not
// there. With a list, throws as above unless they are exactly those listed. The steps list their
// folder again when they run, and a file taken away since the first check must not simply be
// left out.
std::vector<FindEntry> ListFlatFolder(const TInstallState& state, Platform& platform,
                                      const char* folder);

// The list's entry for a file of the medium, given relative to the medium's folder (CAB\a.txt);
// null for a plain build's medium. A file the list does not hold throws as above.
const ListedFile* ListedFor(const TInstallState& state, Platform& platform,
                            const std::string& relativePath);

} // namespace vorkal
