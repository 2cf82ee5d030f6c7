// The main thread's COM apartment, joined on the first call that needs it rather than at
// start-up: joining takes tens of milliseconds, and the first screen needs no COM.
#pragma once

namespace vorkal {

// Joins the main thread to a single-threaded apartment on the first call; later calls do
// nothing. Shell calls that may hand their work to COM objects (starting programs, shortcuts,
// file icons) and the screens' accessible objects need it; a shortcut made outside an
// apartment fails with COM's error, which the run reports.
void JoinComApartment();

} // namespace vorkal
