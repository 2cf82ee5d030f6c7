// The shell, COM and automation functions the program calls, and the system functions newer
// than Windows XP. Their libraries are loaded on
// first use, from the system folder by full path, not with the program: no screen needs them
// before the first one shows, and loading them with the program delays that screen (under Wine
// by about 50 ms). Call them by these names only; the shipped program's check refuses an import
// of their libraries.
//
// Where a library or its function cannot be had, each fails as the system's function fails:
// with ERROR_MOD_NOT_FOUND as the last error or in its HRESULT, or with its own failure value.
#pragma once

#include "win32/Win32Api.h"

namespace vorkal::late {

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count);
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags);
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                        INT show);

HRESULT CoInitializeEx(LPVOID reserved, DWORD model);
HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                         LPVOID* object);

BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);

// Windows Vista and later; where they are missing (Windows XP) each fails as the system's
// function does, with ERROR_PROC_NOT_FOUND as the last error. Wine 8 has the boundary
// functions only in name: CreateBoundaryDescriptorW gives null, and AddSIDToBoundaryDescriptor
// ends the program, so it is called only with a descriptor CreateBoundaryDescriptorW gave.
HANDLE CreateBoundaryDescriptorW(LPCWSTR name, ULONG flags);
BOOL AddSIDToBoundaryDescriptor(HANDLE* boundary, PSID sid);
void DeleteBoundaryDescriptor(HANDLE boundary);
HANDLE CreatePrivateNamespaceW(SECURITY_ATTRIBUTES* attributes, void* boundary, LPCWSTR alias);
HANDLE OpenPrivateNamespaceW(void* boundary, LPCWSTR alias);
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags);
BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR name, DWORD* size);

} // namespace vorkal::late
