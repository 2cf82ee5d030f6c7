#!/usr/bin/env bash
# The destination is held while it fills: another process (entryaction, a test program of the
# build) cannot rename C:\Vorkalindex while the copy of the bulk medium runs (sharing violation,
# error 32), and the installation still completes whole: every file of the medium with its
# bytes, the uninstall entry and both shortcuts, and nothing under the name tried. The other
# process is started before the copy and tries as soon as the copy's fiftieth file is there, so
# the try falls inside the copy however long Wine takes to start a program.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium"
action="${E2E_BUILD:-}/tests/win32/entryaction.exe"
installed_dir() { echo "$(drive_c)/Vorkalindex"; }
copied() { find "$(installed_dir)" -type f 2>/dev/null | wc -l; }
some_copied() { [ "$(copied)" -gt 50 ]; }
both_links() { [ "$(product_links | wc -l)" -ge 2 ]; }

[ -f "$action" ] || skip "no entryaction.exe in the build folder named by E2E_BUILD"
new_prefix "$work"
start_at_destination "$medium"
wine "$action" rename-after 'C:\Vorkalindex\f0000\file000050.bin' 'C:\Vorkalindex' 'C:\Moved' \
    >/dev/null 2>&1 &
other=$!
press "$destination" Return
check "the copy starts" wait_until 60 some_copied

code=0
wait "$other" || code=$?
during=$(copied)
check "another process cannot rename the destination during the copy (exit code $code)" \
    test "$code" = 32
check "the copy was still running then ($during files of 10000)" test "$during" -lt 10000
shot "$screens/01-during-the-copy.png"

check "the installation completes" wait_until 600 both_links
sleep 1
shot "$screens/02-finished.png"
press "$destination" Return
wait_setup_exit 20
check "Enter on the finished screen ends the program with exit code 0" test "$setup_exit" = 0
check "nothing is under the name tried" test ! -e "$(drive_c)/Moved"
differences=$(diff -rq "$medium/CAB" "$(installed_dir)" 2>&1 | grep -v "^Only in $(installed_dir)" | head -n 5)
check "every file of the medium is installed with its bytes${differences:+: $differences}" \
    test -z "$differences"
check "the uninstall entry is there" test -n "$(uninstall_value MainProgram)"
finish
