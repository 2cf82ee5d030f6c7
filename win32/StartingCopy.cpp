#include "win32/StartingCopy.h"

#include <string>

#include "win32/LateLibraries.h"
#include "win32/OwnedHandle.h"
#include "win32/QueryString.h"

#include <winternl.h>

namespace vorkal {

namespace {

bool CreationTime(HANDLE process, ULARGE_INTEGER& time) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return false;
    time.LowPart = created.dwLowDateTime;
    time.HighPart = created.dwHighDateTime;
    return true;
}

std::wstring ImageOf(HANDLE process) {
    return QueryString([&](wchar_t* buffer, DWORD size) -> DWORD {
        DWORD length = size;
        if (late::QueryFullProcessImageNameW(process, 0, buffer, &length))
            return length;
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? size * 2 : 0;
    });
}

std::wstring Upper(std::wstring text) {
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

// A process id is reused once its process has ended, so the process found under the parent's id
// must have started before this one; and it must be this program, not any other the same account
// (or anyone who could start this program with a made-up command line) runs.
HANDLE OpenStartingCopy(DWORD access, DWORD& error) {
    PROCESS_BASIC_INFORMATION basic = {};
    NTSTATUS status = NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation,
                                                &basic, sizeof(basic), nullptr);
    if (!NT_SUCCESS(status)) {
        error = RtlNtStatusToDosError(status);
        return nullptr;
    }
    const DWORD kQueryLimited = 0x1000; // PROCESS_QUERY_LIMITED_INFORMATION, Vista and later
    OwnedHandle parent(OpenProcess(access | kQueryLimited, FALSE,
                                   static_cast<DWORD>(basic.InheritedFromUniqueProcessId)));
    if (parent.Get() == nullptr) {
        error = GetLastError();
        return nullptr;
    }
    ULARGE_INTEGER parentStart, ownStart;
    const std::wstring image = ImageOf(GetCurrentProcess());
    if (!CreationTime(parent.Get(), parentStart) || !CreationTime(GetCurrentProcess(), ownStart) ||
        parentStart.QuadPart > ownStart.QuadPart || image.empty() ||
        Upper(ImageOf(parent.Get())) != Upper(image)) {
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    error = 0;
    return parent.Release();
}

} // namespace vorkal
