// The product's program and uninstaller travel as .dat files; here they get their executable
// names, and the uninstaller gets the INSTALL.CFG it reads.
#include "engine/InstallState.h"
#include "engine/TextFile.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

// An existing target is replaced; failures leave the .dat file where it is.
void Rename(Platform& platform, const std::string& from, const std::string& to) {
    if (platform.FileExists(to)) {
        platform.DeleteFile(to);
    }
    platform.MoveFile(from, to, false);
}

} // namespace

void PrepareProgramFiles(TInstallState& state, Platform& platform) {
    const std::string folder = state.InstallDir + "\\";

    if (platform.FileExists(folder + state.ProgramName + ".dat")) {
        state.SrcPath = folder + state.ProgramName + ".DAT";
        state.DestPath = folder + state.ProgramName + ".EXE";
        Rename(platform, state.SrcPath, state.DestPath);
    }

    if (platform.FileExists(folder + "uninstall.dat")) {
        state.SrcPath = folder + "uninstall.DAT";
        state.DestPath = folder + "Uninstall.EXE";
        Rename(platform, state.SrcPath, state.DestPath);
        // The uninstaller works without it, so a file that cannot be written is no error.
        WriteTextFile(platform, folder + "INSTALL.CFG",
                      {text::kProductTitle, "", state.FolderName, state.ProgramName,
                       state.ProductTitle, text::kMakerPersian});
    }
}

} // namespace vorkal
