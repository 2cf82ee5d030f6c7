#!/usr/bin/env bash
# Esc in the middle of one file of 2 GiB: the quit confirmation answers while the file is still
# copying (the time it took is printed), and Yes ends the program with exit code 0 leaving no
# file under the product's name, only the copy's temporary name. A quiet machine copies such a
# file in well under a second, so the copy's temporary file is watched for without pause, and
# Yes comes on the first confirmation: a later press could find the installation finished.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
here=$(cd "$(dirname "$0")" && pwd)

big="$work/big-medium"
python3 "$here/../../../tools/make_medium.py" "$big" --setup "$medium/setup.exe" \
    --big-file $((2048 * 1024 * 1024)) >/dev/null

# Seconds from Esc to the confirmation on the screen, polled without pause; "none" after 10 s.
answer_time() {
    local asked now
    asked=$(date +%s.%N)
    xdotool key --window "$destination" Escape 2>/dev/null
    until window_shown "$TITLE_QUIT"; do
        now=$(date +%s.%N)
        awk -v a="$asked" -v n="$now" 'BEGIN { exit !(n - a > 10) }' && { echo none; return; }
    done
    now=$(date +%s.%N)
    awk -v a="$asked" -v n="$now" 'BEGIN { printf "%.3f", n - a }'
}

answer_no() {
    press "$(wait_window "$TITLE_QUIT")" Escape
    wait_window_gone "$TITLE_QUIT"
}

new_prefix "$work"
target="$(drive_c)/Vorkalindex/big.bin"
start_at_destination "$big"
# The same press on the idle screen, for comparison.
idle=$(answer_time)
answer_no
# Enter without the pause that press makes after a key.
xdotool key --window "$destination" Return 2>/dev/null
# True once the copy's temporary file is there, looked for without pause for up to 20 s.
copy_begins() {
    local deadline=$((${EPOCHREALTIME%.*} + 20))
    until [ -e "$target.~vk" ]; do
        [ "${EPOCHREALTIME%.*}" -lt "$deadline" ] || return 1
    done
}
check "the copy of the large file has begun" copy_begins

during=$(answer_time)
log "Esc answered in $during s during the copy of 2 GiB, in $idle s on the idle screen"
quit=$(wait_window "$TITLE_QUIT")
need "$quit" "Esc during the copy opens the quit confirmation"
shot "$screens/01-quit-during-large-file.png"
check "the file was still copying when it opened" test ! -e "$target"

press "$quit" Return
wait_setup_exit 20
check "Yes ends the program with exit code 0" test "$setup_exit" = 0
check "no file under the product's name" test ! -e "$target"
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
rm -rf "$big"
finish
