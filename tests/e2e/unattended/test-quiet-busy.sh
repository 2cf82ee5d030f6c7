#!/usr/bin/env bash
# One installation at a time: a second /quiet start while the first copies ends at once with
# 1618 and leaves the first to finish with 0; a second start of the wizard meanwhile shows no
# screen of its own.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium" # a copy that lasts seconds

new_prefix "$work"
settle_display

start_setup_with "$medium" /quiet '/log=C:\first.log'
first_pid=$setup_pid
first_record=$exit_record
copying() { [ -n "$(find "$(drive_c)/Vorkalindex" -type f -print -quit 2>/dev/null)" ]; }
wait_until 60 copying
check "the first start is copying" copying

start_setup_with "$medium" /quiet '/log=C:\second.log'
wait_setup_code 30
check "a second /quiet start ends with 1618" test "$setup_code" = 1618
check "the second log says why" grep -q 'notice already-running' "$(drive_c)/second.log"

(cd "$medium" && exec wine setup.exe) >/dev/null 2>&1 &
wizard_pid=$!
wizard_ended() { ! kill -0 "$wizard_pid" 2>/dev/null; }
wait_until 30 wizard_ended
check "a second start of the wizard ends by itself" wizard_ended
check "it shows no welcome screen" window_hidden "$TITLE_WELCOME"
shot "$screens/01-second-starts.png"

setup_pid=$first_pid
exit_record=$first_record
check "the first start was still running" kill -0 "$setup_pid" 2>/dev/null
wait_setup_code 300
check "the first start ends with 0" test "$setup_code" = 0
check "the first start installed the product" test -n "$(uninstall_value MainProgram)"
finish
