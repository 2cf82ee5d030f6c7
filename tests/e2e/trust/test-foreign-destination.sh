#!/usr/bin/env bash
# A destination that holds a file of another owner: C:\Vorkalindex was made before the
# installation and holds a Vorkalindex.EXE that another Unix user owns (Wine reads it as another
# account's). The run shows the notice that names the folder and says to choose another or to
# remove it; after OK the program ends with exit code 0 and nothing is written: the planted
# file is untouched, nothing is copied beside it, there is no uninstall entry and no shortcut.
# The notice's text is read from Wine's relay trace of the message box call. Only the superuser
# can give a file to another Unix user; elsewhere the test says so and checks nothing.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
readonly TITLE_WARNING='^Warning$'

new_prefix "$work"
installed="$(drive_c)/Vorkalindex"
mkdir -p "$installed"
printf 'planted' >"$installed/Vorkalindex.EXE"
if ! reason=$(chown nobody "$installed/Vorkalindex.EXE" 2>&1); then
    skip "no file can be given to another Unix user here: $reason"
fi

# Each message box call prints its text, non-ASCII letters as \xxxx, quotes and backslashes
# escaped.
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'user32.MessageBoxW' /f >/dev/null 2>&1
relay="$work/relay.txt"
settle_display
(cd "$medium" && WINEDEBUG=+relay exec wine setup.exe) >/dev/null 2>"$relay" &
setup_pid=$!
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen is shown"
press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION")
need "$destination" "Enter moves to the destination screen"
press "$destination" Return

notice=$(wait_window "$TITLE_WARNING" 60)
need "$notice" "the run stops with a warning"
shot "$screens/01-foreign-destination.png"
expected=$(python3 -c '
import sys
text = "شاخه «\u202aC:\\Vorkalindex\u202c» يا محتواي آن متعلق به كاربر ديگري است"
out = ""
for c in text:
    if c in "\"\\":
        out += "\\" + c
    elif " " <= c <= "~":
        out += c
    else:
        out += "\\%04x" % ord(c)
print(out)')
check "the notice names C:\\Vorkalindex as another's" grep -qF -- "$expected" "$relay"
press "$notice" Return
wait_setup_exit 20
check "OK ends the program with exit code 0" test "$setup_exit" = 0
check "the planted file is untouched" test "$(cat "$installed/Vorkalindex.EXE")" = planted
check "nothing is copied beside it" \
    test "$(find "$installed" -mindepth 1 | wc -l)" -eq 1
check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
check "no shortcut" test -z "$(product_links)"
finish
