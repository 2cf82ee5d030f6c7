/*
 * Fills in the product constants and takes the platform's current directory as StartDir, as it
 * stands at the moment of the call.
 */
#include "engine/core/InstallState.h"

#include "engine/core/Texts.h"

namespace vorkal {

void InitInstallState(TInstallState& state, Platform& platform) {
    state.SourceDir = text::kSourceDir;
    state.FolderName = text::kFolderName;
    state.ProgramName = text::kProgramName;
    state.ProductTitle = text::kProductTitle;
    state.GroupName = text::kGroupName;
    state.StartDir = platform.CurrentDirectory();
}

} // namespace vorkal
