#!/usr/bin/env bash
# Esc opens the quit confirmation; No (Esc, or its hot-spot) returns to the screen that opened
# it unchanged; Yes ends the program with exit code 0 and nothing installed.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
press "$welcome" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc on the welcome screen opens the quit confirmation"
shot "$screens/01-quit-over-welcome.png"
press "$quit" Escape
check "Esc is No: the confirmation closes" wait_window_gone "$TITLE_QUIT"
check "the welcome screen is shown again" test -n "$(visible_window "$TITLE_WELCOME")"

click "$welcome" "${WELCOME_CLOSE[@]}"
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "the close button opens the quit confirmation"
click "$quit" "${QUIT_NO[@]}"
check "the No hot-spot closes it" wait_window_gone "$TITLE_QUIT"

press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"
press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc on the destination screen opens the quit confirmation"
shot "$screens/02-quit-over-destination.png"
click "$quit" "${QUIT_YES[@]}"
wait_setup_exit 20
check "Yes ends the program with exit code 0" test "$setup_exit" = 0
check "nothing is installed" test ! -e "$(drive_c)/Vorkalindex"
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
check "no shortcut" test -z "$(product_links)"
finish
