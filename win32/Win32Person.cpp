// The person who started the program's first copy, as the copy started for rights holds them:
// an impersonation token of that copy's account, for their shell folders and for writes made
// with their rights.
#include "win32/LateLibraries.h"
#include "win32/OwnedHandle.h"
#include "win32/StartingCopy.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

class Win32Person : public PlatformPerson {
  public:
    explicit Win32Person(HANDLE token) : token_(token) {}

    // Every user's folders are no person's own.
    std::string ShellFolderPath(ShellFolder folder) override {
        if (folder != ShellFolder::Desktop && folder != ShellFolder::StartMenu)
            return std::string();
        return ShellFolderPathFor(folder, token_.Get());
    }

    // The thread returns to the process's own rights however the work ends: nothing after it
    // may run with the person's.
    uint32_t ActAsPerson(const std::function<void()>& work) override {
        if (!ImpersonateLoggedOnUser(token_.Get()))
            return GetLastError();
        struct Revert {
            ~Revert() { RevertToSelf(); }
        } revert;
        work();
        return 0;
    }

  private:
    OwnedHandle token_;
};

} // namespace

// Only the program's own first copy is asked, as for the log it hands over. Its token is opened
// for no more than a copy of it needs; the copy is one to impersonate with, and to ask the
// shell with, nothing else.
std::unique_ptr<PlatformPerson> Win32Platform::TakeStartingPerson(uint32_t& error) {
    DWORD code = 0;
    const OwnedHandle parent(OpenStartingCopy(0, code));
    if (parent.Get() == nullptr) {
        error = code;
        return nullptr;
    }
    HANDLE opened = nullptr;
    if (!OpenProcessToken(parent.Get(), TOKEN_QUERY | TOKEN_DUPLICATE, &opened)) {
        error = GetLastError();
        return nullptr;
    }
    const OwnedHandle primary(opened);
    HANDLE token = nullptr;
    if (!DuplicateTokenEx(primary.Get(), TOKEN_QUERY | TOKEN_IMPERSONATE, nullptr,
                          SecurityImpersonation, TokenImpersonation, &token)) {
        error = GetLastError();
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32Person>(token);
}

} // namespace vorkal
