#!/usr/bin/env bash
# The very start of a run, before it hides the navigation: Previous step pressed right behind
# Next step, by the mouse and then by the keyboard, leaves the destination screen in front and
# the run goes on to the finished screen. Uses the bulk medium, whose scan takes a moment.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium"

total=$(find "$medium/CAB" -type f | wc -l)
# The links are the run's last step.
installed() {
    [ -n "$(product_links)" ] &&
        [ "$(find "$(drive_c)/Vorkalindex" -type f 2>/dev/null | wc -l)" -eq "$total" ]
}

# run_with_previous_behind WHAT: both presses of WHAT are sent in one go, so they wait in the
# screen's queue together and the run meets the second one when it first looks at events.
run_with_previous_behind() {
    local what=$1
    new_prefix "$work"
    start_at_destination "$medium"
    if [ "$what" = clicks ]; then
        xdotool mousemove --window "$destination" "${DESTINATION_NEXT[@]}" click 1 \
            mousemove --window "$destination" "${DESTINATION_BACK[@]}" click 1 2>/dev/null
    else
        xdotool key --window "$destination" Return BackSpace 2>/dev/null
    fi
    sleep 1
    check "after two $what the welcome screen stays hidden" window_hidden "$TITLE_WELCOME"
    check "after two $what the destination screen stays in front" \
        window_shown "$TITLE_DESTINATION"
    check "after two $what the run installs to the end" wait_until 120 installed
    shot "$screens/$what.png"
    sleep 1
    press "$destination" Return
    wait_setup_exit 30
    check "after two $what Enter on the finished screen ends the program with exit code 0" \
        test "$setup_exit" = 0
    end_prefix
}

run_with_previous_behind clicks
run_with_previous_behind keys
finish
