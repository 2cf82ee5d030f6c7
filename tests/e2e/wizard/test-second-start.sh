#!/usr/bin/env bash
# Started again with the product installed, the program shows no screen: it launches the
# installed program in its own folder and ends with exit code 0.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
start_at_destination "$medium"
press "$destination" Return
registered() { [ -n "$(uninstall_value MainProgram)" ]; }
wait_until 30 registered
sleep 1
press "$destination" Return
wait_setup_exit 20
check "the first run ends with exit code 0" test "$setup_exit" = 0
check "the product is installed" test -s "$(drive_c)/Vorkalindex/Vorkalindex.EXE"

start_setup "$medium"
shown=""
for _ in $(seq 25); do
    for title in "$TITLE_WELCOME" "$TITLE_DESTINATION" "$TITLE_QUIT"; do
        [ -n "$(visible_window "$title")" ] && shown=$title
    done
    kill -0 "$setup_pid" 2>/dev/null || break
    sleep 0.2
done
shot "$screens/01-second-start.png"
check "no screen is shown" test -z "$shown"
wait_setup_exit 20
check "the second run ends with exit code 0" test "$setup_exit" = 0
launched="$(drive_c)/Vorkalindex/launched.txt"
# A program's start under Wine can take many seconds on a busy machine.
wait_until 30 test -s "$launched"
check "the installed program was started in its folder" \
    test "$(cat "$launched" 2>/dev/null)" = 'C:\Vorkalindex'
finish
