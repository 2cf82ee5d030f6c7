// The product's program and uninstaller travel as .dat files; here they get their executable
// names, and the uninstaller gets the INSTALL.CFG it reads.
#include "engine/steps/ProgramFiles.h"
#include "engine/core/InstallState.h"
#include "engine/core/Paths.h"
#include "engine/core/RunOutcome.h"
#include "engine/core/TextFile.h"
#include "engine/core/Texts.h"

namespace vorkal {

namespace {

// An existing target is replaced in the same move, so there is never a moment without the
// program, nor a free name another program could take; a failure leaves the .dat file where it
// is, and is said: without its executable name the product does not start.
void Rename(TInstallState& state, Platform& platform, const std::string& from,
            const std::string& to) {
    const uint32_t error = platform.MoveFile(from, to, true);
    if (error == 0) {
        LogRunEvent(state, "renamed " + from + " to " + to);
        return;
    }
    NoteFailure(state,
                "cannot rename " + from + " to " + to + ", " + WindowsErrorText(platform, error),
                text::kRenameFailed, to, platform.SystemMessage(error));
}

} // namespace

void PrepareProgramFiles(TInstallState& state, Platform& platform) {
    const std::string folder = state.InstallDir + "\\";

    if (platform.FileExists(folder + state.ProgramName + ".dat")) {
        // The existence test and the rename spell the extension differently, as the product's
        // other tools do; the file system does not tell them apart.
        state.SrcPath = folder + state.ProgramName + ".DAT";
        state.DestPath = folder + state.ProgramName + ".EXE";
        Rename(state, platform, state.SrcPath, state.DestPath);
    }

    if (platform.FileExists(folder + "uninstall.dat")) {
        state.SrcPath = folder + "uninstall.DAT";
        state.DestPath = folder + "Uninstall.EXE";
        Rename(state, platform, state.SrcPath, state.DestPath);
        // The uninstaller works without it, so a file that cannot be written is no error. Its
        // temporary name is none of the medium's files, which are installed beside it.
        ShippedNames shipped;
        for (const std::string& file : state.SourceFiles) {
            shipped.Add(JoinPath(state.InstallDir, file));
        }
        WriteTextFile(platform, folder + "INSTALL.CFG",
                      {text::kProductTitle, "", state.FolderName, state.ProgramName,
                       state.ProductTitle, text::kMakerPersian},
                      shipped);
    }
}

} // namespace vorkal
