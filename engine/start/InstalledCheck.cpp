// A second start of the setup program after a complete installation starts the product.
#include "engine/start/InstalledCheck.h"
#include "engine/core/InstallState.h"
#include "engine/core/Paths.h"
#include "engine/core/Texts.h"
#include "engine/start/SetupLog.h"
#include "engine/start/StartUp.h"
#include "engine/steps/Registry.h"

namespace vorkal {

namespace {

constexpr int kShowNormal = 5;

// Whether the product's folder is owned by an account that the starting user may trust; a
// folder that another account owns may hold anything under the recorded name.
bool TrustedFolder(Platform& platform, const std::string& program) {
    Trust trust = Trust::Trusted;
    const uint32_t error =
        platform.QueryTrust(WithoutTrailingBackslash(FolderPart(program)), trust);
    if (error == kErrorNotSupported) {
        return true;
    }
    return error == 0 && trust != Trust::ForeignOwner;
}

// Whether no account but the administrators, SYSTEM, TrustedInstaller and the starting one may
// change the folder: only then is the program in it the one the installation put there. A
// file system without owners lets anybody change it.
bool OthersCannotChange(Platform& platform, const std::string& folder) {
    Trust trust = Trust::ForeignOwner;
    return platform.QueryTrust(WithoutTrailingBackslash(folder), trust) == 0 &&
           trust == Trust::Trusted;
}

} // namespace

std::string InstalledProgram(Platform& platform) {
    std::string program;
    {
        // Reading is all the check needs, so a user who may only read the machine's part of
        // the registry gets the product started too.
        RegistryKey key(platform, RootKey::LocalMachine);
        if (key.OpenReadOnly(std::string(text::kUninstallKey) + text::kProgramName)) {
            program = key.ReadString("MainProgram");
        }
    }
    if (program.empty() || !platform.FileExists(program) || !TrustedFolder(platform, program)) {
        return std::string();
    }
    return program;
}

void CheckInstalledProduct(Platform& platform, SetupLog& log, uintptr_t ownerWindow) {
    // The copy started for rights exists because the first copy found nothing to launch, and
    // would start the product with administrator rights.
    if (StartedForRights(platform)) {
        return;
    }
    const std::string program = InstalledProgram(platform);
    if (program.empty()) {
        return;
    }
    const std::string folder = FolderPart(program);
    if (!OthersCannotChange(platform, folder)) {
        log.Write("installed as " + program +
                  ", in a folder other accounts may change: not started, the wizard runs");
        return;
    }
    // Started with administrator rights, the program would hand them to whatever the product
    // runs: it is started as the signed-in person instead, or not at all.
    if (platform.RunsAsSystemAccount()) {
        log.Write("installed as " + program +
                  "; not started: the system's account has no desktop of a person to start it on");
    } else if (platform.ProcessElevation() == Elevation::Elevated) {
        if (platform.ShellExecuteAsDesktopUser(program, folder, kShowNormal)) {
            log.Write("installed as " + program +
                      "; started through the desktop's shell, without administrator rights");
        } else {
            log.Write("installed as " + program +
                      "; not started: no desktop shell can start it without administrator rights");
        }
    } else {
        platform.ShellExecute(ownerWindow, "open", program, "", folder, kShowNormal);
        log.Write("installed as " + program + "; started");
    }
    platform.EndProcess(0);
}

} // namespace vorkal
