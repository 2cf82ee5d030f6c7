#!/usr/bin/env bash
# The folders above the destination, by the rights others hold on them. Wine reads a folder's
# Unix mode as its access list: mode 0777 gives Everyone every right, the right to delete the
# folder and what it holds among them, so a destination below such a folder could be renamed
# away by anyone after the run. /quiet with a destination below a folder of mode 0777 ends with
# 1603 and writes nothing, its log naming the reason; below a folder of mode 0755 (Everyone may
# read and list only) it installs whole.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
settle_display
mkdir -p "$(drive_c)/Open" "$(drive_c)/Closed"
chmod 0777 "$(drive_c)/Open"
chmod 0755 "$(drive_c)/Closed"

start_setup_with "$medium" /quiet '/dir=C:\Open\Vorkalindex' '/log=C:\open.log'
wait_setup_code 120
check "below a folder of mode 0777 the run ends with 1603 ($setup_code)" test "$setup_code" = 1603
check "nothing is made there" test ! -e "$(drive_c)/Open/Vorkalindex"
check "the log names the folder others may change" \
    grep -qF 'notice changeable-folder-above' "$(drive_c)/open.log"
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"

start_setup_with "$medium" /quiet '/dir=C:\Closed\Vorkalindex' '/log=C:\closed.log'
wait_setup_code 120
check "below a folder of mode 0755 the run ends with 0 ($setup_code)" test "$setup_code" = 0
for file in Vorkalindex.EXE Uninstall.EXE INSTALL.CFG readme.txt docs/guide.txt; do
    check "installed: $file" test -s "$(drive_c)/Closed/Vorkalindex/$file"
done
check "the uninstall entry names it" \
    test "$(uninstall_value MainProgram)" = 'C:\Closed\Vorkalindex\Vorkalindex.exe'
mkdir -p "$screens"
cp "$(drive_c)/open.log" "$(drive_c)/closed.log" "$screens/" 2>/dev/null
finish
