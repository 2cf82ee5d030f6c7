#!/usr/bin/env bash
# An error in the middle of a run while the user works in another program: the application's
# error box belongs to the destination screen (its owner, read back from the X window's
# transient-for hint, is that screen), so it cannot hide behind other windows while the screen
# stays usable. The error: the files not yet copied find folders in the way of their names.
# After it Previous step stays hidden, and Backspace does not go back.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium"
readonly TITLE_OTHER_PROGRAM='Notepad'
box_shown() { [ -n "$(error_box)" ]; }
copied() { find "$(drive_c)/Vorkalindex" -type f 2>/dev/null | wc -l; }
some_copied() { [ "$(copied)" -gt 50 ]; }

new_prefix "$work"
start_at_destination "$medium"
press "$destination" Return
wait_until 10 some_copied

wine notepad >/dev/null 2>&1 &
other=$(wait_window "$TITLE_OTHER_PROGRAM")
need "$other" "another program is shown"
click "$other" 100 100
python3 - "$medium/CAB" "$(drive_c)/Vorkalindex" <<'PY'
import os, sys
source, target = sys.argv[1], sys.argv[2]
for folder, _, files in os.walk(source):
    for name in files:
        path = os.path.join(target, os.path.relpath(os.path.join(folder, name), source))
        if not os.path.exists(path):
            os.makedirs(path, exist_ok=True)
PY
wait_until 20 box_shown
box=$(error_box)
need "$box" "the error box is shown"
shot "$screens/01-error-box-over-other-program.png"
# "WM_TRANSIENT_FOR(WINDOW): window id # 0x...", or "not found." for a box without owner.
owner=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ { print $NF }')
check "the error box belongs to the destination screen (${owner:-no owner})" \
    test -n "$owner" -a "$(printf '%d' "${owner:-0}")" = "$destination"
press "$box" Return
check "OK closes the error box" wait_until 10 eval '[ -z "$(error_box)" ]'
check "the destination screen stays" test -n "$(visible_window "$TITLE_DESTINATION")"
# Previous step is hidden after the stopped run, and so its key does nothing.
press "$destination" BackSpace
sleep 1
check "Backspace does not go back to the welcome screen" window_hidden "$TITLE_WELCOME"
check "the destination screen stays after Backspace" window_shown "$TITLE_DESTINATION"
press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "the wizard works on: Esc opens the quit confirmation"
press "$quit" Return
wait_setup_exit 20
check "Enter on the confirmation ends the program with exit code 0" test "$setup_exit" = 0
finish
