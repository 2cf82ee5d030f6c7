#!/usr/bin/env bash
# The folder chooser opened from its hot-spot: a folder whose path has a space is refused with
# the error box and the chooser stays open; a folder without one becomes the parent of the
# destination, and the installation goes there.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
click "$welcome" "${WELCOME_NEXT[@]}"
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "the Next hot-spot moves to the destination screen"

click "$destination" "${DESTINATION_CHANGE[@]}"
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "the change hot-spot opens the folder chooser"
shot "$screens/01-chooser.png"
# The list shows C:\ and below it, sorted: Program Files, Program Files (x86), ProgramData,
# users, windows. Tab moves from the drive box to the list; Enter opens the highlighted entry.
press "$chooser" Tab
press "$chooser" Down
press "$chooser" Return
shot "$screens/02-program-files.png"
click "$chooser" "${CHOOSER_OK[@]}"
error=$(wait_window "$TITLE_ERROR_BOX" 10)
need "$error" "C:\\Program Files is refused with the error box"
shot "$screens/03-path-with-space.png"
press "$error" Return
check "the error box closes" wait_window_gone "$TITLE_ERROR_BOX"
check "the chooser stays open" test -n "$(visible_window "$TITLE_CHOOSER")"
press "$chooser" Escape
check "Esc closes the chooser" wait_window_gone "$TITLE_CHOOSER"

click "$destination" "${DESTINATION_CHANGE[@]}"
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "the chooser opens again"
press "$chooser" Tab
press "$chooser" End
press "$chooser" Up
press "$chooser" Return
shot "$screens/04-users.png"
click "$chooser" "${CHOOSER_OK[@]}"
check "Confirm closes the chooser" wait_window_gone "$TITLE_CHOOSER"
check "no error box" test -z "$(visible_window "$TITLE_ERROR_BOX")"
shot "$screens/05-new-destination.png"

press "$destination" Return
installed() { [ -n "$(product_links)" ] && [ -n "$(uninstall_value MainProgram)" ]; }
wait_until 30 installed
sleep 1
check "the product is installed in C:\\users\\Vorkalindex" \
    test -s "$(drive_c)/users/Vorkalindex/Vorkalindex.EXE"
check "the uninstall entry names it there" \
    test "$(uninstall_value MainProgram)" = 'C:\users\Vorkalindex\Vorkalindex.exe'
check "nothing in C:\\Vorkalindex" test ! -e "$(drive_c)/Vorkalindex"
check "nothing in C:\\Program Files\\Vorkalindex" test ! -e "$(drive_c)/Program Files/Vorkalindex"
click "$destination" "${DESTINATION_FINISH[@]}"
wait_setup_exit 20
check "the Finish hot-spot ends the program with exit code 0" test "$setup_exit" = 0
finish
