#!/usr/bin/env bash
# A run killed in the middle of the copy, then a whole installation again: the second run takes
# the destination the first one made (its own earlier work, of the running account), removes
# what the killed copy left under a temporary name, and completes: every file of the bulk
# medium with its bytes, no temporary name left, the uninstall entry and both shortcuts. The
# first run is ended as a crash would end it: every Wine process of the prefix is killed.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium"
installed_dir() { echo "$(drive_c)/Vorkalindex"; }
copied() { find "$(installed_dir)" -type f ! -name '*.~vk*' 2>/dev/null | wc -l; }
some_copied() { [ "$(copied)" -gt 200 ]; }
both_links() { [ "$(product_links | wc -l)" -ge 2 ]; }
temporaries() { find "$(installed_dir)" -name '*.~vk*' 2>/dev/null | wc -l; }

new_prefix "$work"
start_at_destination "$medium"
press "$destination" Return
check "the first copy starts" wait_until 60 some_copied
end_session
wait "$setup_pid" 2>/dev/null
before=$(copied)
log "killed after $before files, $(temporaries) under a temporary name"
check "the killed run left the copy unfinished" test "$before" -lt 10000
check "the killed run registered nothing" test -z "$(product_links)"

start_at_destination "$medium"
shot "$screens/01-second-run.png"
press "$destination" Return
check "the second installation completes" wait_until 600 both_links
sleep 1
shot "$screens/02-finished.png"
check "no notice stopped it" test -z "$(visible_window '^Warning$')"
press "$destination" Return
wait_setup_exit 20
check "Enter on the finished screen ends the program with exit code 0" test "$setup_exit" = 0
differences=$(diff -rq "$medium/CAB" "$(installed_dir)" 2>&1 | grep -v "^Only in $(installed_dir)" | head -n 5)
check "every file of the medium is installed with its bytes${differences:+: $differences}" \
    test -z "$differences"
check "no temporary name is left" test "$(temporaries)" -eq 0
check "the uninstall entry is there" test -n "$(uninstall_value MainProgram)"
finish
