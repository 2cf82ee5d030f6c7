#!/usr/bin/env bash
# An existing destination that holds a file with a second name elsewhere (a hard link): the
# protection given to the destination and every later write would reach that other file too.
# /quiet into it ends with 1603, its log naming the destination as not the administrators'
# alone, and nothing is written: the file keeps its bytes and its mode, nothing is copied.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
settle_display
installed="$(drive_c)/Vorkalindex"
mkdir -p "$installed"
printf 'shared' >"$(drive_c)/elsewhere.txt"
chmod 0644 "$(drive_c)/elsewhere.txt"
ln "$(drive_c)/elsewhere.txt" "$installed/notes.txt"

start_setup_with "$medium" /quiet '/dir=C:\Vorkalindex' '/log=C:\setup.log'
wait_setup_code 120
check "the run ends with 1603 ($setup_code)" test "$setup_code" = 1603
check "the log says the destination is not the administrators' alone" \
    grep -qF 'notice foreign-destination' "$(drive_c)/setup.log"
check "the linked file keeps its bytes" test "$(cat "$(drive_c)/elsewhere.txt")" = shared
check "the linked file keeps its mode" test "$(stat -c %a "$(drive_c)/elsewhere.txt")" = 644
check "nothing is copied beside it" test "$(find "$installed" -mindepth 1 | wc -l)" -eq 1
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
mkdir -p "$screens"
cp "$(drive_c)/setup.log" "$screens/" 2>/dev/null
finish
