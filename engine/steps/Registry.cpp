/*
 * Holds at most one registry handle: open_ tells whether key_ is valid, and the reads, the writes
 * and Close test it first.
 */
#include "engine/steps/Registry.h"

#include "engine/core/InstallError.h"

namespace vorkal {

bool RegistryKey::Create(const std::string& path) {
    // An earlier handle is released first, as the call below may overwrite key_.
    Close();
    open_ = platform_.RegCreateKey(root_, path, key_);
    return open_;
}

bool RegistryKey::OpenReadOnly(const std::string& path) {
    Close();
    open_ = platform_.RegOpenKey(root_, path, true, key_);
    return open_;
}

void RegistryKey::Close() {
    if (open_) {
        platform_.RegCloseKey(key_);
        // Keeps the destructor from closing the same handle again.
        open_ = false;
    }
}

void RegistryKey::WriteString(const std::string& name, const std::string& value) {
    // Callers such as WriteFontValue may ignore Create's result, since a failed open throws here.
    if (!open_ || !platform_.RegSetString(key_, name, value)) {
        throw InstallError(ErrorKind::SetDataFailed, name);
    }
}

void RegistryKey::WriteDword(const std::string& name, uint32_t value) {
    if (!open_ || !platform_.RegSetDword(key_, name, value)) {
        throw InstallError(ErrorKind::SetDataFailed, name);
    }
}

std::string RegistryKey::ReadString(const std::string& name) {
    std::string value;
    if (!open_) {
        return value;
    }
    switch (platform_.RegQueryString(key_, name, value)) {
    case RegRead::Ok:
        return value;
    case RegRead::Missing:
        return std::string();
    // Leaves the switch for the throw below.
    case RegRead::WrongType:
        break;
    }
    throw InstallError(ErrorKind::InvalidDataType, name);
}

} // namespace vorkal
