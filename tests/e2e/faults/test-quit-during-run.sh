#!/usr/bin/env bash
# The quit confirmation in the middle of a run: the copy waits while it is open, goes on after
# No, and Yes ends the program at once with exit code 0, leaving the files copied so far, each
# whole, and nothing registered. Uses the bulk medium, whose copy takes seconds.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium"
total=$(find "$medium/CAB" -type f | wc -l)

copied() { find "$(drive_c)/Vorkalindex" -type f 2>/dev/null | wc -l; }

new_prefix "$work"
start_at_destination "$medium"
press "$destination" Return
some_copied() { [ "$(copied)" -gt 50 ]; }
wait_until 10 some_copied
shot "$screens/01-progress.png"
press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc during the run opens the quit confirmation"
shot "$screens/02-quit-during-run.png"
before=$(copied)
sleep 1.5
check "the copy waits while the confirmation is open" test "$(copied)" -eq "$before"
press "$quit" Escape
check "No closes the confirmation" wait_window_gone "$TITLE_QUIT"
# Seen going on, and asked again at once: a fixed pause here once let the whole copy end before
# the second Esc.
more_copied() { [ "$(copied)" -gt "$before" ]; }
check "the copy goes on after No" wait_until 10 more_copied

press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc opens the quit confirmation again"
click "$quit" "${QUIT_YES[@]}"
wait_setup_exit 20
check "Yes ends the program with exit code 0" test "$setup_exit" = 0
left=$(copied)
check "the files copied so far stay ($left of $total)" test "$left" -gt 0 -a "$left" -lt "$total"
broken=0
while IFS= read -r -d '' file; do
    cmp -s "$file" "$medium/CAB/${file#"$(drive_c)/Vorkalindex/"}" || broken=$((broken + 1))
done < <(find "$(drive_c)/Vorkalindex" -type f -print0)
check "each of them is whole, equal to its source ($broken differ)" test "$broken" -eq 0
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
check "no shortcut" test -z "$(product_links)"
finish
