#!/usr/bin/env bash
# A medium holding a name Windows cannot store (CAB\docs\con.txt, the name of a device) stops
# the run before anything is copied. The error box says so in Persian, read from right to left,
# with the file's path fenced as one left-to-right run. Wine draws the box left to right
# whatever the flags, so the flags and the text are read from the trace of what the program
# asked for; the photograph is taken with a Persian font as Wine's message box font.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

named="$work/named-medium"
rm -rf "$named"
mkdir -p "$work"
cp -r "$medium" "$named"
printf 'a device, not a file\r\n' >"$named/CAB/docs/con.txt"

new_prefix "$work"
persian_message_font
start_at_destination "$named"
press "$destination" Return
box_shown() { [ -n "$(error_box)" ]; }
wait_until 30 box_shown
box=$(error_box)
need "$box" "the error box is shown"
sleep 0.5
shot "$screens/01-uninstallable-name.png"

# The path between LRE (U+202A) and PDF (U+202C), inside the Persian text.
readonly LRE=$'\u202a' PDF=$'\u202c'
box_asked() { message_boxes | grep -F 'CAB\docs\con.txt'; }
traced() { box_asked >/dev/null; }
wait_until 5 traced
asked=$(box_asked | head -n 1)
log "asked for: $asked"
check "the box names the file in Persian" grep -qF "نام «$LRE" <<<"$asked"
check "the path is fenced as one left-to-right run" \
    grep -qE "$LRE[A-Z]:\\\\[^$PDF]*\\\\CAB\\\\docs\\\\con\.txt$PDF» " <<<"$asked"
check "the box is right to left, right aligned, with the error icon" \
    test "$((0x$(cut -f1 <<<"$asked") & 0x180010))" = $((0x180010))

press "$box" Return
check "OK closes the error box" wait_until 10 eval '[ -z "$(error_box)" ]'
check "the destination screen stays" test -n "$(visible_window "$TITLE_DESTINATION")"
check "nothing is installed" test -z "$(find "$(drive_c)/Vorkalindex" -type f 2>/dev/null)"
press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc opens the quit confirmation"
press "$quit" Return
wait_setup_exit 20
check "Enter on the confirmation ends the program with exit code 0" test "$setup_exit" = 0
finish
