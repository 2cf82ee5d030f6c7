#include "win32/ComApartment.h"

#include "win32/Win32Api.h"

namespace vorkal {

void JoinComApartment() {
    // The apartment stays until the process ends; a thread already in one keeps it.
    static const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)joined;
}

} // namespace vorkal
