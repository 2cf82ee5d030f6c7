#!/usr/bin/env bash
# A whole installation by keys alone, with the keys that reach every action: Backspace goes back
# to the welcome screen, F4 opens the folder chooser, in which Tab and Shift+Tab go round the
# drive box, the folder list and the drawn Confirm and Cancel (the accessible tree says which
# has the focus), and Enter runs the focused button.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../accessible.sh"
medium=$1 work=$2 screens=$3
need_accessible_tree

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"

press "$destination" BackSpace
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "Backspace goes back to the welcome screen"
check "the destination screen is hidden" wait_window_gone "$TITLE_DESTINATION"
press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen again"

press "$destination" F4
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "F4 opens the folder chooser"
# The drive box has the focus: no part of the screen's own.
check "the drive box has the focus" test "$(focused_part $CLASS_CHOOSER)" = -1
press "$chooser" Tab
check "Tab: the folder list" test "$(focused_part $CLASS_CHOOSER)" = -1
press "$chooser" Tab
check "Tab: Confirm" test "$(focused_name $CLASS_CHOOSER)" = "تأييد"
check "Confirm is marked focused" test "$(part_states $CLASS_CHOOSER "تأييد")" = focusable,focused
shot "$screens/01-confirm-focused.png"
press "$chooser" Tab
check "Tab: Cancel" test "$(focused_name $CLASS_CHOOSER)" = "انصراف"
press "$chooser" Tab
check "Tab: round to the drive box" test "$(focused_part $CLASS_CHOOSER)" = -1
press "$chooser" shift+Tab
check "Shift+Tab: back to Cancel" test "$(focused_name $CLASS_CHOOSER)" = "انصراف"
press "$chooser" shift+Tab
check "Shift+Tab: back to Confirm" test "$(focused_name $CLASS_CHOOSER)" = "تأييد"
press "$chooser" shift+Tab
check "Shift+Tab: back to the folder list" test "$(focused_part $CLASS_CHOOSER)" = -1
# The list shows C:\ and below it, sorted: Program Files, Program Files (x86), ProgramData,
# users, windows. Enter opens the highlighted entry.
press "$chooser" End Up Return
check "the folder list opened C:\\users" part_shown $CLASS_CHOOSER 'C:\users'
press "$chooser" Tab
check "Tab from the list: Confirm" test "$(focused_name $CLASS_CHOOSER)" = "تأييد"
press "$chooser" Return
check "Enter on Confirm closes the chooser" wait_window_gone "$TITLE_CHOOSER"
check "the destination is C:\\users\\Vorkalindex" \
    part_shown $CLASS_DESTINATION 'C:\users\Vorkalindex'

press "$destination" F4
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "F4 opens the chooser again"
# Browsed to C:\windows, then back past the drive box to Cancel.
press "$chooser" Tab End Return
press "$chooser" shift+Tab shift+Tab
check "Shift+Tab twice from the list: Cancel" test "$(focused_name $CLASS_CHOOSER)" = "انصراف"
press "$chooser" Return
check "Enter on Cancel closes the chooser" wait_window_gone "$TITLE_CHOOSER"
check "the destination stays C:\\users\\Vorkalindex" \
    part_shown $CLASS_DESTINATION 'C:\users\Vorkalindex'

press "$destination" Return
finished() { part_shown $CLASS_DESTINATION "پايان"; }
check "Enter installs, and the Finish button appears" wait_until 60 finished
press "$destination" BackSpace
check "Backspace does nothing on the finished screen" \
    test -n "$(visible_window "$TITLE_DESTINATION")"
shot "$screens/02-finished.png"
press "$destination" Return
wait_setup_exit 20
check "Enter on the finished screen ends the program with exit code 0" test "$setup_exit" = 0
check "the product is installed in C:\\users\\Vorkalindex" \
    test -s "$(drive_c)/users/Vorkalindex/Vorkalindex.EXE"
finish
