#!/usr/bin/env bash
# Where the screens appear: a screen shown for the first time is centred on the work area of
# the display (here one whose desktop keeps a band on the left and at the top for panels), and a
# modal screen lies exactly over the screen that opened it, its picture on the opener's picture,
# wherever the system has moved the opener.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2
move_screen_program="${E2E_BUILD:-}/tests/win32/movescreen.exe"
[ -n "${E2E_BUILD:-}" ] && [ -f "$move_screen_program" ] ||
    skip "no movescreen.exe in the build folder (configure it with BUILD_TESTING_WIN32=ON)"
command -v xprop >/dev/null || skip "xprop is not installed"

# The work area as a desktop with panels announces it, read when the Wine session starts. The
# X server forgets it whenever its last client leaves (between Wine sessions), so a client that
# only watches the root window stays connected for the whole test.
readonly WORK_LEFT=200 WORK_TOP=100 WORK_WIDTH=800 WORK_HEIGHT=600
xprop -root -spy >/dev/null 2>&1 &
watcher=$!
trap 'xprop -root -remove _NET_WORKAREA; kill $watcher' EXIT
sleep 0.5
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA \
    "$WORK_LEFT, $WORK_TOP, $WORK_WIDTH, $WORK_HEIGHT"

field() { # field SCREEN FIELD: "left top width height" from the screens' geometry
    awk -v screen="$1" -v field="$2" '{ sub(/#.*/, "") } $1 == screen && $2 == field {
        print $3, $4, $5, $6 }' "$GEOMETRY"
}
read -r _ _ welcome_width welcome_height <<<"$(field welcome client)"
read -r _ _ destination_width destination_height <<<"$(field destination client)"
read -r welcome_picture_left welcome_picture_top _ <<<"$(field welcome picture)"
read -r quit_margin_left quit_margin_top _ <<<"$(field quit client)"

position() { # position WINDOW: "x y" of its top-left corner on the display
    xdotool getwindowgeometry "$1" 2>/dev/null |
        awk '/Position/ { split($2, p, ","); print p[1], p[2] }'
}
at() { test "$(position "$1")" = "$2 $3"; } # at WINDOW X Y
centred() { # centred NAME WINDOW WIDTH HEIGHT: checks a screen shown for the first time
    local x=$((WORK_LEFT + (WORK_WIDTH - $3) / 2)) y=$((WORK_TOP + (WORK_HEIGHT - $4) / 2))
    check "the $1 screen is centred on the work area, at $x,$y ($(position "$2"))" \
        at "$2" "$x" "$y"
}
move() { # move CLASS X Y
    LC_ALL=C.UTF-8 wine "$move_screen_program" "$@" >/dev/null 2>&1
    sleep 0.5
}

new_prefix "$work"
work_area_kept() { xprop -root _NET_WORKAREA | grep -q "= $WORK_LEFT, $WORK_TOP,"; }
check "the display announces its work area" work_area_kept
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
centred welcome "$welcome" "$welcome_width" "$welcome_height"

move VorkalindexWelcome 40 60
check "the system has moved the welcome screen to 40,60" at "$welcome" 40 60
press "$welcome" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc opens the quit confirmation"
# Its picture, inside its margin, on the welcome screen's picture.
x=$((40 + welcome_picture_left - quit_margin_left))
y=$((60 + welcome_picture_top - quit_margin_top))
check "the quit confirmation lies over the welcome picture, at $x,$y ($(position "$quit"))" \
    at "$quit" "$x" "$y"
press "$quit" Escape
check "No closes it" wait_window_gone "$TITLE_QUIT"
check "the welcome screen stays where it was moved" at "$welcome" 40 60

press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"
centred destination "$destination" "$destination_width" "$destination_height"

move VorkalindexDestination 520 150
press "$destination" F4
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "F4 opens the folder chooser"
check "the folder chooser lies over the moved destination screen ($(position "$chooser"))" \
    at "$chooser" 520 150
press "$chooser" Escape
check "Esc closes the folder chooser" wait_window_gone "$TITLE_CHOOSER"
press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc opens the quit confirmation"
x=$((520 - quit_margin_left)) y=$((150 - quit_margin_top))
check "the quit confirmation lies over the destination picture, at $x,$y ($(position "$quit"))" \
    at "$quit" "$x" "$y"
press "$quit" Return
wait_setup_exit 20
check "Enter on the confirmation ends the program with exit code 0" test "$setup_exit" = 0
finish
