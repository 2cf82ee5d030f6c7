#!/usr/bin/env bash
# Close requests of the window system (Alt+F4): on the destination screen the quit
# confirmation opens and No keeps the screen; on the chooser it is Cancel; on the welcome
# screen, the main window, No keeps it too and Yes ends the program.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
start_at_destination "$medium"

press "$destination" alt+F4
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Alt+F4 on the destination screen opens the quit confirmation"
press "$quit" Escape
check "No closes the confirmation" wait_window_gone "$TITLE_QUIT"
check "the destination screen stays shown" test -n "$(visible_window "$TITLE_DESTINATION")"

click "$destination" "${DESTINATION_CHANGE[@]}"
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "the chooser opens"
press "$chooser" alt+F4
check "Alt+F4 closes the chooser" wait_window_gone "$TITLE_CHOOSER"
check "the destination screen is shown" test -n "$(visible_window "$TITLE_DESTINATION")"

click "$destination" "${DESTINATION_BACK[@]}"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the previous-step hot-spot shows the welcome screen again"
check "the destination screen is hidden" wait_window_gone "$TITLE_DESTINATION"
press "$welcome" alt+F4
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Alt+F4 on the welcome screen opens the quit confirmation"
click "$quit" "${QUIT_NO[@]}"
check "No closes the confirmation" wait_window_gone "$TITLE_QUIT"
sleep 1
check "after No the welcome screen stays" test -n "$(visible_window "$TITLE_WELCOME")"
check "and the program runs on" test -z "$(setup_ended && echo ended)"
press "$welcome" alt+F4
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Alt+F4 opens the quit confirmation again"
click "$quit" "${QUIT_YES[@]}"
wait_setup_exit 20
check "Yes ends the program with exit code 0" test "$setup_exit" = 0
check "nothing is installed" test ! -e "$(drive_c)/Vorkalindex"
finish
