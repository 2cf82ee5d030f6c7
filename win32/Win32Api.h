// The Windows headers, included once for the whole Win32 layer. Several Windows functions are
// macros named like methods of vorkal::Platform (CreateDirectory, DeleteFile, MoveFile, ...);
// they are removed here so those methods keep their names in every file that sees both. Code
// of this layer calls the W functions by their full names.
#pragma once

#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0501 // Windows XP: nothing newer may be called directly
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#undef AddFontResource
#undef CreateDirectory
#undef DeleteFile
#undef LoadLibrary
#undef MoveFile
#undef RegCreateKey
#undef RegOpenKey
#undef SetCurrentDirectory
#undef ShellExecute
