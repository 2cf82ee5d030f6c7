#!/usr/bin/env bash
# The medium is found beside setup.exe when the program is started from another folder (a
# shortcut's "Start in", a prompt elsewhere), and a setup.exe with no medium beside it or in its
# current folder says so in a warning and ends with exit code 0, writing nothing.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
readonly TITLE_WARNING='^Warning$'

new_prefix "$work"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"

# setup.exe alone in a folder, started there: no medium anywhere.
lonely="$work/lonely"
mkdir -p "$lonely"
cp "$medium/setup.exe" "$lonely/"
start_setup "$lonely"
box_ends_setup "$TITLE_WARNING" "without a medium" "$screens/01-no-medium.png" "$TITLE_WELCOME"
check "no uninstall entry is written" test -z "$(uninstall_value MainProgram)"

# The sample medium's setup.exe, started from a folder without CAB\.
settle_display
(cd "$elsewhere" && exec wine "$medium/setup.exe") >/dev/null 2>&1 &
setup_pid=$!
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "started elsewhere, the welcome screen is shown"
press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"
press "$destination" Return
installed="$(drive_c)/Vorkalindex"
registered() { [ -n "$(uninstall_value MainProgram)" ]; }
wait_until 30 registered
sleep 1
shot "$screens/02-finished.png"
press "$destination" Return
wait_setup_exit 20
check "the run ends with exit code 0" test "$setup_exit" = 0
for file in Vorkalindex.EXE Uninstall.EXE INSTALL.CFG readme.txt "docs/راهنما.txt"; do
    check "installed from the program's folder: $file" test -s "$installed/$file"
done
finish
