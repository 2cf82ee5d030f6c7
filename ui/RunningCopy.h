// A second start of the wizard while one runs: the running one's screen comes to the front.
#pragma once

namespace vorkal::ui {

void BringRunningWizardToFront();

} // namespace vorkal::ui
