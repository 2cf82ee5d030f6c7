// The process that started this one for rights, as the copy started for rights finds it before
// it takes anything from it.
#pragma once

#include "win32/Win32Api.h"

namespace vorkal {

// The process that started this one, opened with the given access beside what the checks need,
// when it is still the same process (started before this one) and runs this same program's
// file; null and the system's error code otherwise.
HANDLE OpenStartingCopy(DWORD access, DWORD& error);

} // namespace vorkal
