#!/usr/bin/env bash
# /quiet onto a drive too small (a 1 MiB tmpfs mounted as X:) ends with 112, writes nothing on
# the drive and makes no uninstall entry. Where this machine does not let the test mount the
# drive, the test says so and checks nothing.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
work=$2
medium="$(dirname "$1")/bulk-medium" # 40 MB of files

new_prefix "$work"
small="$work/small"
mkdir -p "$small"
if ! reason=$(mount -t tmpfs -o size=1m vorkal-e2e-quiet-small "$small" 2>&1); then
    skip "tmpfs cannot be mounted here: $reason"
fi
trap 'umount "$small" 2>/dev/null || umount -l "$small"' EXIT
ln -s "$small" "$WINEPREFIX/dosdevices/x:"

start_setup_with "$medium" /quiet '/dir=X:\Vorkalindex' '/log=C:\setup.log'
wait_setup_code 120
check "/quiet onto a small drive ends with 112 ($setup_code)" test "$setup_code" = 112
check "nothing written on X:" test -z "$(find "$small" -mindepth 1 -print -quit)"
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
check "the log names the notice" grep -q 'notice no-free-space' "$(drive_c)/setup.log"
check "the log ends with the exit code" test "$(tail -n 1 "$(drive_c)/setup.log" | tr -d '\r' |
    cut -c 26-)" = 'exit code 112'
finish
