// A second start of the setup program after a complete installation starts the product.
#include "engine/InstalledCheck.h"
#include "engine/InstallState.h"
#include "engine/Paths.h"
#include "engine/Registry.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

constexpr int kShowNormal = 5;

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
    return !program.empty() && platform.FileExists(program) ? program : std::string();
}

void CheckInstalledProduct(Platform& platform, uintptr_t ownerWindow) {
    const std::string program = InstalledProgram(platform);
    if (program.empty()) {
        return;
    }
    platform.ShellExecute(ownerWindow, "open", program, "", FolderPart(program), kShowNormal);
    platform.EndProcess(0);
}

} // namespace vorkal
