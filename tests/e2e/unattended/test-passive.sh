#!/usr/bin/env bash
# /passive shows the progress screen alone, never the welcome screen nor a question (F4 opens no
# folder chooser), and closes itself when done with exit code 0. Quitting it through its close button's confirmation ends
# the run with 1602 and no uninstall entry.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium" # a copy that lasts seconds

new_prefix "$work"
settle_display

start_setup_with "$medium" /passive
progress=$(wait_window "$TITLE_DESTINATION")
need "$progress" "/passive shows the progress screen"
shot "$screens/01-progress.png"
check "the welcome screen is not shown" window_hidden "$TITLE_WELCOME"
press "$progress" Escape
quit=$(wait_window "$TITLE_QUIT" 20)
need "$quit" "Esc asks whether to quit"
press "$quit" Return
wait_setup_code 30
check "Yes ends the passive run with 1602" test "$setup_code" = 1602
check "a cancelled run makes no uninstall entry" test -z "$(uninstall_value MainProgram)"

start_setup_with "$medium" /passive
progress=$(wait_window "$TITLE_DESTINATION")
need "$progress" "the progress screen is shown again"
# F4 opens the folder chooser during a wizard's run; a passive run asks nothing.
press "$progress" F4
others=""
deadline=$((SECONDS + 300))
while ! setup_ended && [ "$SECONDS" -lt "$deadline" ]; do
    for title in "$TITLE_WELCOME" "$TITLE_CHOOSER" "$TITLE_QUIT" "$TITLE_ERROR_BOX"; do
        window_shown "$title" && others="$others $title"
    done
    sleep 0.2
done
wait_setup_code 5
check "the passive run closes itself with exit code 0" test "$setup_code" = 0
check "no other screen nor box was shown" test -z "$others"
check "every file of the medium is installed" \
    test "$(find "$(drive_c)/Vorkalindex" -type f | wc -l)" = "$(find "$medium/CAB" -type f | wc -l)"
check "the uninstall entry is written" test -n "$(uninstall_value MainProgram)"
finish
