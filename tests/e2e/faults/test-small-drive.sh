#!/usr/bin/env bash
# A destination drive too small from the start, chosen through the folder chooser: the run
# shows the notice about missing free space, ends the program with exit code 0, and writes
# nothing, neither on that drive nor anywhere else. The drive is a 1 MiB tmpfs mounted as X:;
# where this machine does not let the test mount it, the test says so and checks nothing.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../accessible.sh"
work=$2 screens=$3
medium="$(dirname "$1")/bulk-medium" # 40 MB of files
need_accessible_tree
readonly TITLE_NOTICE='^Information$'

new_prefix "$work"
small="$work/small"
mkdir -p "$small"
if ! reason=$(mount -t tmpfs -o size=1m vorkal-e2e-small "$small" 2>&1); then
    skip "tmpfs cannot be mounted here: $reason"
fi
trap 'umount "$small" 2>/dev/null || umount -l "$small"' EXIT
ln -s "$small" "$WINEPREFIX/dosdevices/x:"

start_at_destination "$medium"
click "$destination" "${DESTINATION_CHANGE[@]}"
chooser=$(wait_window "$TITLE_CHOOSER")
need "$chooser" "the chooser opens"
# The drive box has the focus and lists C:, X:, Z:; Down moves from C: to X:.
press "$chooser" Down
shot "$screens/01-drive-x.png"
click "$chooser" "${CHOOSER_OK[@]}"
check "Confirm closes the chooser" wait_window_gone "$TITLE_CHOOSER"
shot "$screens/02-destination-on-x.png"
# Any other drive has room: the run would install there, on Z: into the machine's own root.
if ! part_shown $CLASS_DESTINATION 'X:\Vorkalindex'; then
    check "the destination is X:\Vorkalindex" false
    finish
fi

press "$destination" Return
notice=$(wait_window "$TITLE_NOTICE" 20)
need "$notice" "the run stops with the notice about missing free space"
shot "$screens/03-notice.png"
press "$notice" Return
wait_setup_exit 20
check "OK ends the program with exit code 0" test "$setup_exit" = 0
check "nothing written on X:" test -z "$(find "$small" -mindepth 1 -print -quit)"
check "nothing in C:\\Vorkalindex" test ! -e "$(drive_c)/Vorkalindex"
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
check "no shortcut" test -z "$(product_links)"
finish
