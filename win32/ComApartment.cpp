#include "win32/ComApartment.h"

#include "win32/LateLibraries.h"

namespace vorkal {

void JoinComApartment() {
    // The apartment stays until the process ends; a thread already in one keeps it.
    static const HRESULT joined = late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)joined;
}

} // namespace vorkal
