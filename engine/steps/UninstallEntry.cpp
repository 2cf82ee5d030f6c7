/*
 * Collects the product's name, folder, size, version and install date from the run's state and the
 * platform, and stores them as values of one key under HKEY_LOCAL_MACHINE. WriteUninstallEntry
 * sends each value through LoggedKey, which writes to the registry before it logs, so a log line
 * follows the write it reports. The other helpers turn byte counts, dates and packed version
 * numbers into the forms those values hold.
 */
#include "engine/steps/UninstallEntry.h"

#include <cstdio>
#include <limits>

#include "engine/core/RunOutcome.h"
#include "engine/core/Texts.h"
#include "engine/steps/Registry.h"

namespace vorkal {

namespace {

// Rounds up, so 1 byte gives 1 and 1025 bytes give 2. A size too large for a DWORD is held at the
// largest one instead of wrapping round to a small number.
uint32_t Kilobytes(int64_t bytes) {
    if (bytes <= 0) {
        return 0;
    }
    // Adding 1023 before the division could overflow near the top of int64_t; testing the
    // remainder cannot.
    const int64_t kib = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    return kib > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(kib);
}

// "YYYYMMDD", as Windows' list of programs reads InstallDate.
std::string DateText(const LocalTime& time) {
    // Month and day are padded with zeros: 2024, 3 and 7 give "20240307".
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", time.year, time.month, time.day);
    return date;
}

// The open entry, writing each value into the log as it goes in.
class LoggedKey {
  public:
    // The state is held by reference and must outlive this object. The root's name in path_ serves
    // the log; the registry gets root and path separately.
    LoggedKey(const TInstallState& state, Platform& platform, const std::string& path)
        : state_(state), key_(platform, RootKey::LocalMachine),
          path_("HKEY_LOCAL_MACHINE\\" + path) {
        key_.Create(path);
    }
    void String(const std::string& name, const std::string& value) {
        key_.WriteString(name, value);
        LogRunEvent(state_, "registry value written: " + path_ + " " + name + " = " + value);
    }
    void Dword(const std::string& name, uint32_t value) {
        key_.WriteDword(name, value);
        LogRunEvent(state_, "registry value written: " + path_ + " " + name + " = " +
                                std::to_string(value));
    }

  private:
    const TInstallState& state_;
    RegistryKey key_;
    std::string path_;
};

} // namespace

std::string VersionText(uint64_t version) {
    return std::to_string(version >> 48) + "." + std::to_string((version >> 32) & 0xFFFF) + "." +
           std::to_string((version >> 16) & 0xFFFF) + "." + std::to_string(version & 0xFFFF);
}

std::string ProductVersion(Platform& platform, const std::string& programFile) {
    uint64_t version = 0;
    // The setup program is asked only when the program file gave no version.
    if (platform.FileVersion(programFile, version) || platform.ProgramVersion(version)) {
        return VersionText(version);
    }
    return std::string();
}

void WriteUninstallEntry(const TInstallState& state, Platform& platform) {
    const std::string folder = state.InstallDir + "\\";
    LoggedKey key(state, platform, text::kUninstallKey + state.ProgramName);
    key.String("UninstallString", folder + "Uninstall.exe");
    key.String("MainProgram", folder + state.ProgramName + ".exe");
    key.String("DisplayName", state.ProgramName);
    key.String("Publisher", text::kPublisher);
    key.String("Author", text::kAuthor);
    // What Windows shows in its list of installed programs.
    key.String("DisplayIcon", folder + state.ProgramName + ".EXE");
    key.String("InstallLocation", state.InstallDir);
    key.Dword("EstimatedSize", Kilobytes(state.TotalBytes));
    // The installed version, by which package managers and inventories recognise it.
    const std::string version = ProductVersion(platform, folder + state.ProgramName + ".EXE");
    // Without a version the value is left out, not written empty.
    if (!version.empty()) {
        key.String("DisplayVersion", version);
    }
    key.String("InstallDate", DateText(platform.CurrentTime()));
    // The program offers neither a change nor a repair: Windows should not show them.
    key.Dword("NoModify", 1);
    key.Dword("NoRepair", 1);
}

} // namespace vorkal
