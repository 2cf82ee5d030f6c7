// A second start of the setup program after a complete installation starts the product.
#include "engine/InstalledCheck.h"
#include "engine/InstallState.h"
#include "engine/Paths.h"
#include "engine/Registry.h"
#include "engine/StartUp.h"
#include "engine/Texts.h"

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

void CheckInstalledProduct(Platform& platform, uintptr_t ownerWindow) {
    // The copy started for rights exists because the first copy found nothing to launch, and
    // would start the product with administrator rights.
    if (StartedForRights(platform)) {
        return;
    }
    const std::string program = InstalledProgram(platform);
    if (program.empty()) {
        return;
    }
    platform.ShellExecute(ownerWindow, "open", program, "", FolderPart(program), kShowNormal);
    platform.EndProcess(0);
}

} // namespace vorkal
