#!/usr/bin/env bash
# Hasty hands on the welcome screen: a double click on Next and a held Enter each move to the
# destination screen only; the press, key repeat or second Enter that follows must not start the
# copy there.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

nothing_installed_after() { # nothing_installed_after WHAT
    sleep 2
    check "after $1 the destination screen is shown" test -n "$(visible_window "$TITLE_DESTINATION")"
    check "after $1 nothing is installed" test ! -e "$(drive_c)/Vorkalindex"
}

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
xdotool mousemove --window "$welcome" "${WELCOME_NEXT[@]}" click --repeat 2 --delay 120 1
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "a double click on Next shows the destination screen"
shot "$screens/01-after-double-click.png"
nothing_installed_after "a double click on Next"

click "$destination" "${DESTINATION_BACK[@]}"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "Previous step shows the welcome screen again"
# Key repeat comes from the server's own auto-repeat of a key held through the input
# extension, with the welcome screen holding the keyboard focus.
xdotool windowfocus --sync "$welcome" 2>/dev/null
xdotool keydown Return
sleep 1.5
xdotool keyup Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "a held Enter shows the destination screen"
shot "$screens/02-after-held-enter.png"
nothing_installed_after "a held Enter"

click "$destination" "${DESTINATION_BACK[@]}"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "Previous step shows the welcome screen once more"
# Two separate presses of Enter, 100 ms apart, through the input extension like the held Enter,
# so that each carries the time it was pressed.
xdotool windowfocus --sync "$welcome" 2>/dev/null
xdotool key --delay 100 Return Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter pressed twice shows the destination screen"
shot "$screens/03-after-enter-twice.png"
nothing_installed_after "Enter pressed twice"

press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc opens the quit confirmation"
press "$quit" Return
wait_setup_exit 20
check "Enter on the confirmation ends the program with exit code 0" test "$setup_exit" = 0
finish
