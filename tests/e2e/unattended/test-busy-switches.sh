#!/usr/bin/env bash
# One installation at a time, for a caller that waits for the exit code: the wizard started
# with a switch while an unattended installation copies ends with 1618, shows no screen, and
# says why in its log.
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

start_setup_with "$medium" '/log=C:\wizard.log'
wait_setup_code 30
check "the wizard started with a switch meanwhile ends with 1618 ($setup_code)" \
    test "$setup_code" = 1618
check "it shows no welcome screen" window_hidden "$TITLE_WELCOME"
check "its log says why" grep -q 'notice already-running' "$(drive_c)/wizard.log"
shot "$screens/01-second-start.png"

setup_pid=$first_pid
exit_record=$first_record
wait_setup_code 300
check "the first start ends with 0 ($setup_code)" test "$setup_code" = 0
finish
