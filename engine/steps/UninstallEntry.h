// The product's machine-wide uninstall entry: what Windows lists and what the next start looks
// for to decide that the product is installed.
#pragma once

#include "engine/core/InstallState.h"

namespace vorkal {

// Writes the entry, each value into the log as it is written. The last thing a run writes, so
// that a run that failed before it is never taken for an installation.
void WriteUninstallEntry(const TInstallState& state, Platform& platform);

// "major.minor.build.revision" of a version resource's file version.
std::string VersionText(uint64_t version);

// The version the entry gives the product: its program's file version, else that of the setup
// program that installs it; "" when neither has one.
std::string ProductVersion(Platform& platform, const std::string& programFile);

} // namespace vorkal
