#!/usr/bin/env bash
# An error that leaves an event handler shows the application's error box, and the program
# goes on: an uninstall entry whose MainProgram is no string fails the installed-product check
# while the welcome screen is created; after OK the wizard runs.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
wine reg add "$UNINSTALL_KEY" /v MainProgram /t REG_DWORD /d 1 /f >/dev/null 2>&1
start_setup "$medium"
box_shown() { [ -n "$(error_box)" ]; }
wait_until 20 box_shown
box=$(error_box)
need "$box" "the error box is shown"
sleep 0.5
shot "$screens/01-error-box.png"
check "no screen is shown behind it" test -z "$(visible_window "$TITLE_WELCOME")"
press "$box" Return
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "after OK the welcome screen is shown"
press "$welcome" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "the wizard works on: Esc opens the quit confirmation"
press "$quit" Return
wait_setup_exit 20
check "Enter on the confirmation ends the program with exit code 0" test "$setup_exit" = 0
finish
