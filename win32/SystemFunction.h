// Functions newer than Windows XP SP3 are looked up at run time, so the program still loads
// there; and libraries that are not loaded yet are loaded from the system folder by full path,
// so no copy planted beside the program or in the current folder is taken instead.
#pragma once

#include "win32/Win32Api.h"

namespace vorkal {

// The named function of a loaded library, as the given function pointer type; null where the
// library lacks it.
template <typename Function> Function FunctionOf(HMODULE module, const char* name) {
    if (module == nullptr)
        return nullptr;
    // Through the generic function pointer type, which converts to any other without warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The named function of a library the process has already loaded; null where the system lacks
// it.
template <typename Function> Function SystemFunction(const wchar_t* library, const char* name) {
    return FunctionOf<Function>(GetModuleHandleW(library), name);
}

// Loads a system library from the system folder by its full path; null on failure.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

} // namespace vorkal
