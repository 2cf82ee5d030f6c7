// A registry key opened for one batch of reads or writes, closed when the accessor goes.
// Writes that have no key to go to, or that the system refuses, throw the registry's error.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Platform.h"

namespace vorkal {

class RegistryKey {
  public:
    RegistryKey(Platform& platform, RootKey root) : platform_(platform), root_(root) {}
    ~RegistryKey() { Close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens the key with full access, creating it when missing. False when that fails.
    bool Create(const std::string& path);
    // Opens an existing key for reading only. False when it is missing or may not be read.
    bool OpenReadOnly(const std::string& path);
    void Close();

    // Throw InstallError "Failed to set data for '<name>'".
    void WriteString(const std::string& name, const std::string& value);
    void WriteDword(const std::string& name, uint32_t value);
    // "" when no key is open or the value is missing; REG_EXPAND_SZ comes back as stored.
    // Throws InstallError "Invalid data type for '<name>'" for a value that is not a string.
    std::string ReadString(const std::string& name);

  private:
    Platform& platform_;
    RootKey root_;
    RegHandle key_ = 0;
    bool open_ = false;
};

} // namespace vorkal
