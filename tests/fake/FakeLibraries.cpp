// Libraries: loads, the registration export and unloads.
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

void FakeWindows::AddLibrary(const std::string& path, bool hasRegisterExport,
                             std::function<void()> onRegister, int32_t registerResult) {
    // The key is the full path in lower case, which LoadLibrary looks up the same way. The file
    // itself is a separate entry of the scene: without it a load fails with kErrorModNotFound, and
    // a file with no library added here gives kErrorBadExeFormat.
    libraries_[FakeLower(FullPath(path))] = {hasRegisterExport, std::move(onRegister),
                                             FullPath(path), registerResult};
}

LibraryHandle FakeWindows::LoadLibrary(const std::string& path, uint32_t& error) {
    if (!FileExists(path)) {
        error = kErrorModNotFound;
        return 0;
    }
    if (libraries_.count(FakeLower(FullPath(path))) == 0) {
        error = kErrorBadExeFormat;
        return 0;
    }
    error = 0;
    // Each load gets a handle of its own, even for a library already loaded, so each must be freed
    // separately.
    const LibraryHandle handle = nextLibrary_++;
    loaded_[handle] = FakeLower(FullPath(path));
    libraryLoads_.push_back(FullPath(path));
    return handle;
}

bool FakeWindows::CallExport(LibraryHandle library, const std::string& name, int32_t& result) {
    auto it = loaded_.find(library);
    if (it == loaded_.end()) {
        return false;
    }
    Library& found = libraries_[it->second];
    if (name != "DllRegisterServer" || !found.hasRegisterExport) {
        return false;
    }
    exportCalls_.push_back(found.path + "!" + name);
    if (found.onRegister) {
        found.onRegister();
    }
    result = found.registerResult;
    return true;
}

void FakeWindows::FreeLibrary(LibraryHandle library) {
    auto it = loaded_.find(library);
    // An unknown or already freed handle is ignored and leaves no trace in the unload log.
    if (it != loaded_.end()) {
        libraryUnloads_.push_back(libraries_[it->second].path);
        loaded_.erase(it);
    }
}

} // namespace vorkal
