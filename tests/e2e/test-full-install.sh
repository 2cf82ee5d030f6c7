#!/usr/bin/env bash
# A whole installation by Enter, Enter, Enter: the product tree, the program files, the
# uninstall entry and both shortcuts are there, and the program ends with exit code 0.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
start_setup "$medium"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
shot "$screens/01-welcome.png"
press "$welcome" Return

destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"
check "the welcome screen is hidden" wait_window_gone "$TITLE_WELCOME"
shot "$screens/02-destination.png"
press "$destination" Return

installed="$(drive_c)/Vorkalindex"
both_links() { [ "$(product_links | wc -l)" -ge 2 ]; }
wait_until 30 both_links
sleep 1
shot "$screens/03-finished.png"
check "the destination screen stays shown, finished" test -n "$(visible_window "$TITLE_DESTINATION")"
press "$destination" Return
wait_setup_exit 20
check "Enter on the finished screen ends the program with exit code 0" \
    test "$setup_exit" = 0

for file in Vorkalindex.EXE Uninstall.EXE INSTALL.CFG readme.txt docs/guide.txt \
    "docs/راهنما.txt" data/tables/words.dat; do
    check "installed: $file" test -s "$installed/$file"
done
check "installed: the empty folder data/cache" test -d "$installed/data/cache"
check "left out: the empty file" test ! -e "$installed/data/empty.dat"
check "left out: the hidden file" test ! -e "$installed/.hidden-notes.txt"
check "left out: the shipped .dat names" test ! -e "$installed/Vorkalindex.dat"
check "uninstall entry names the program" \
    test "$(uninstall_value MainProgram)" = 'C:\Vorkalindex\Vorkalindex.exe'
check "uninstall entry names the uninstaller" \
    test "$(uninstall_value UninstallString)" = 'C:\Vorkalindex\Uninstall.exe'
check "a desktop shortcut and a Start-menu shortcut in its group" \
    test "$(product_links | wc -l)" -eq 2 -a "$(product_links | grep -c /Tolvenmarkhesti/)" -eq 1
finish
