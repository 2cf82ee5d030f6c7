#!/usr/bin/env bash
# A whole installation by Enter, Enter, Enter: the product tree, the program files, the
# uninstall entry and both shortcuts are there, and the program ends with exit code 0.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
shot "$screens/01-welcome.png"
press "$welcome" Return

destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"
check "the welcome screen is hidden" wait_window_gone "$TITLE_WELCOME"
shot "$screens/02-destination.png"
press "$destination" Return

both_links() { [ "$(product_links | wc -l)" -ge 2 ]; }
wait_until 30 both_links
sleep 1
shot "$screens/03-finished.png"
check "the destination screen stays shown, finished" test -n "$(visible_window "$TITLE_DESTINATION")"
press "$destination" Return
wait_setup_exit 20
check "Enter on the finished screen ends the program with exit code 0" \
    test "$setup_exit" = 0

check_whole_installation
finish
