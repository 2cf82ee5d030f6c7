// A second start of the wizard while one runs: the running one's screen comes to the front.
#pragma once

namespace vorkal::ui {

// False when no wizard's screen is on this desktop.
bool BringRunningWizardToFront();

} // namespace vorkal::ui
