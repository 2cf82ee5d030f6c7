// The main thread's COM apartment, joined on the first call that needs it rather than at
// start-up: joining takes tens of milliseconds, and the first screen needs no COM.
#pragma once

namespace vorkal {

// Joins the main thread to a single-threaded apartment on the first call; later calls do
// nothing. Shell calls that may hand their work to COM objects (starting programs, shortcuts,
// file icons), libraries that register themselves and the screens' accessible objects need it.
// Making a shortcut or registering a library joins first; a shortcut made on another thread,
// outside the apartment, fails with COM's error, which the run reports.
void JoinComApartment();

// Opens the window system on a short thread of its own and returns at once. Joining an
// apartment makes a hidden window, and under Wine a process's first window connects to the
// display, about thirty milliseconds; a run without screens has that done beside its listing
// and copy, so that its later join finds the connection made.
void ConnectWindowSystemAside();

} // namespace vorkal
