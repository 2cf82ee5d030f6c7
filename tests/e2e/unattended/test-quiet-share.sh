#!/usr/bin/env bash
# A medium on a network share, started with /quiet the way a start-up script starts it: from a
# current folder on the share by the program's own name, and from C:\windows by the share's full
# name. Each start, in a prefix of its own, ends with exit code 0, shows no window, installs the
# product whole and writes a log that names the share as the medium.
#
# The second start needs a program started by a share name to know its own folder; a Wine that
# names it "UNC\SERVER\SHARE\..." (Windows names it "\\SERVER\SHARE\...") cannot show it, and
# the test then ends as skipped once the first start's checks have passed.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
readonly SHARE='\\vorkalserver\media'

# Wine serves \\SERVER\SHARE from the prefix's folder dosdevices/unc/SERVER/SHARE. The share
# is a plain folder there that holds a copy of the medium, as a file server's would.
expose_share() {
    local folder="$WINEPREFIX/dosdevices/unc/vorkalserver/media"
    mkdir -p "$folder"
    cp -R "$medium/." "$folder/"
}

# Any window Wine shows: the X windows that are visible now, by id.

# Whether a program started by its share name from C:\windows finds its own folder: the build's
# recordfolder.exe writes folder.txt beside the executable it is told it is. (Wine 8's
# command interpreter cannot start a program by a share name itself; exitcode.exe starts it.)
program_knows_its_share() {
    local folder="$WINEPREFIX/dosdevices/unc/vorkalserver/media" known=1
    cp "$E2E_BUILD/tests/win32/recordfolder.exe" "$folder/"
    wine cmd /c "cd /d C:\\windows && C:\\exitcode.exe $SHARE\\recordfolder.exe" >/dev/null 2>&1
    wait_until 20 test -s "$folder/folder.txt" || known=0
    rm -f "$folder/recordfolder.exe" "$folder/folder.txt"
    [ "$known" = 1 ]
}

# The log's events without their times.
log_events() { sed -E 's/^[0-9-]+ [0-9:.]+  //' "$1" | tr -d '\r'; }
log_has_event() { log_events "$1" | grep -qxF -- "$2"; }

# run_case NAME CURRENT_FOLDER PROGRAM: a start-up script's two lines, "cd /d CURRENT_FOLDER"
# and "PROGRAM /quiet /log=C:\share.log", run by the command interpreter, with the build's
# exitcode.exe in between to read setup.exe's whole exit code.
run_case() {
    local name=$1 folder=$2 program=$3 before shown now deadline
    echo "  -- $name"
    end_prefix
    new_prefix "$work/$name"
    settle_display
    expose_share
    if ! wine cmd /c "if exist $SHARE\\setup.exe echo found" 2>/dev/null |
        grep -q found; then
        skip "this Wine does not reach $SHARE through dosdevices/unc"
    fi
    cp "$E2E_BUILD/tests/win32/exitcode.exe" "$(drive_c)/exitcode.exe"

    before=$(visible_windows)
    exit_record=$(mktemp)
    wine cmd /c "cd /d $folder && C:\\exitcode.exe $program /quiet /log=C:\\share.log" \
        >"$exit_record" 2>/dev/null &
    setup_pid=$!
    shown=$(windows_shown_until_exit "$before" 120)
    shot "$screens/$name.png"
    wait_setup_code 5
    check "$name: /quiet ends with exit code 0 ($setup_code)" test "$setup_code" = 0
    check "$name: no window was ever shown" test -z "$shown"
    check_whole_installation

    local log_file
    log_file="$(drive_c)/share.log"
    cp "$log_file" "$screens/$name.log" 2>/dev/null
    for event in "medium $SHARE" 'installed' 'exit code 0'; do
        check "$name: the log holds \"$event\"" log_has_event "$log_file" "$event"
    done
}

mkdir -p "$screens"
run_case from-the-share "$SHARE" setup.exe
if ! program_knows_its_share; then
    [ "$checks_failed" -eq 0 ] || finish
    skip "the start from C:\\windows: this Wine does not give a program started from $SHARE its folder there (GetModuleFileNameW)"
fi
run_case from-windows-folder 'C:\windows' "$SHARE\\setup.exe"
finish
