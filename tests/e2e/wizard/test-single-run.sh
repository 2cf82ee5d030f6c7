#!/usr/bin/env bash
# One installation at a time while the wizard runs: a second start of the wizard ends with 0 and
# shows no screen of its own, a start with /quiet ends with 1618; /? shows the list of switches
# in a box whatever runs, and ends with 0; the wizard, quit, still ends with 0.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
readonly TITLE_INFORMATION='^Information$'

new_prefix "$work"
start_setup "$medium"
first_pid=$setup_pid
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the wizard shows its welcome screen"

start_setup_with "$medium"
wait_setup_code 30
check "a second start of the wizard ends with 0" test "$setup_code" = 0
check "only one welcome screen is shown" \
    test "$(xdotool search --onlyvisible --name "$TITLE_WELCOME" 2>/dev/null | wc -l)" = 1

start_setup_with "$medium" /quiet
wait_setup_code 30
check "/quiet while the wizard runs ends with 1618" test "$setup_code" = 1618

start_setup_with "$medium" '/?'
box=$(wait_window "$TITLE_INFORMATION" 30)
need "$box" "/? shows a box"
shot "$screens/01-switches.png"
press "$box" Return
wait_setup_code 20
check "/? ends with 0 after OK" test "$setup_code" = 0

setup_pid=$first_pid
press "$welcome" Escape
quit=$(wait_window "$TITLE_QUIT" 20)
need "$quit" "Esc on the welcome screen asks whether to quit"
press "$quit" Return
wait_setup_exit 20
check "the wizard, quit, ends with 0 as it always did" test "$setup_exit" = 0
check "nothing is installed" test ! -e "$(drive_c)/Vorkalindex"
finish
