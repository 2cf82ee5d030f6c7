#include "engine/medium/DirectorySearch.h"

#include <algorithm>

#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"

namespace vorkal {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, with any extension, name devices in every
// folder: a file of such a name can be neither written nor read back.
bool IsDeviceName(const std::string& name) {
    std::string base = Upper(name.substr(0, name.find('.')));
    base.erase(base.find_last_not_of(' ') + 1);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
        base == "CONOUT$") {
        return true;
    }
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

bool PassesMask(uint32_t attributes, uint32_t mask) {
    const uint32_t excluded = ~mask & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory);
    return (attributes & excluded) == 0;
}

std::vector<FindEntry> SearchDirectory(Platform& platform, const std::string& folder,
                                       uint32_t mask) {
    std::vector<FindEntry> entries;
    const uint32_t error = platform.ListDirectory(JoinPath(folder, "*.*"), entries);
    if (error == kErrorPathNotFound || error == kErrorFileNotFound) {
        return {};
    }
    if (error != 0) {
        throw InstallError(ErrorKind::CannotList, platform.FullPath(folder),
                           platform.SystemMessage(error), error);
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [mask](const FindEntry& entry) {
                                     return entry.name == "." || entry.name == ".." ||
                                            !PassesMask(entry.attributes, mask);
                                 }),
                  entries.end());
    return entries;
}

void CheckInstallableName(Platform& platform, const std::string& folder, const FindEntry& entry) {
    const char last = entry.name.empty() ? '.' : entry.name.back();
    if (!entry.exactName || last == '.' || last == ' ' || IsDeviceName(entry.name)) {
        // The folder alone goes through the system's path rules, which would trim or replace
        // exactly the names refused here.
        throw InstallError(ErrorKind::NameNotInstallable,
                           JoinPath(platform.FullPath(folder), entry.name));
    }
}

} // namespace vorkal
