#!/usr/bin/env bash
# A medium whose files are named like the temporary names of others: CAB\INSTALL.CFG.~vk
# beside the uninstaller (INSTALL.CFG is written through a temporary name), and CAB\É.txt.~vk
# beside CAB\é.txt, which the file system takes for the same name as é.txt.~vk whatever the
# case. /quiet installs every file whole, each with its own bytes, and INSTALL.CFG beside them.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

named="$work/lookalike-medium"
rm -rf "$named"
mkdir -p "$work"
cp -r "$medium" "$named"
printf 'shipped config lookalike\r\n' >"$named/CAB/INSTALL.CFG.~vk"
printf 'capital lookalike\r\n' >"$named/CAB/É.txt.~vk"
printf 'small e\r\n' >"$named/CAB/é.txt"

new_prefix "$work"
settle_display
start_setup_with "$named" /quiet '/dir=C:\Vorkalindex' '/log=C:\setup.log'
wait_setup_code 120
check "the run ends with 0 ($setup_code)" test "$setup_code" = 0
installed="$(drive_c)/Vorkalindex"
for file in INSTALL.CFG.~vk É.txt.~vk é.txt; do
    check "installed whole: $file" cmp -s "$named/CAB/$file" "$installed/$file"
done
check "INSTALL.CFG is written beside them" test -s "$installed/INSTALL.CFG"
check "no temporary name is left" test -z "$(find "$installed" -name '*.~vk~*')"
mkdir -p "$screens"
cp "$(drive_c)/setup.log" "$screens/" 2>/dev/null
finish
