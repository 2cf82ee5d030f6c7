// What screen readers see of a skinned screen. The screen's client area answers WM_GETOBJECT
// with an accessible object (MSAA's IAccessible, which UI Automation reads too) whose children
// are the screen's hot-spots as push buttons named like their drawn buttons, its labels as
// static text with their current text and its bars as progress bars. A button's default action
// runs its hot-spot's handler, after the call has returned, so a reader never waits on a modal
// screen or an installation run.
#pragma once

#include "win32/Win32Api.h"

namespace vorkal::ui {

class Control;
class SkinnedForm;

// Handles WM_GETOBJECT for the client area and the pressing of a button that a default action
// asked for; false for every other message.
bool HandleAccessibleMessage(SkinnedForm& form, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT& result);

// Tells screen readers where the keyboard is: on the screen, or on its marked button.
void AnnounceFocus(const SkinnedForm& form);
// Tells screen readers that a control's text, value or visibility changed (EVENT_OBJECT_...).
void AnnounceChange(const SkinnedForm& form, const Control& control, DWORD event);
// Tells screen readers that the screen's own name or description changed.
void AnnounceScreenChange(const SkinnedForm& form);

} // namespace vorkal::ui
