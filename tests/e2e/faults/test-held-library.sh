#!/usr/bin/env bash
# A system library that a running program has loaded is replaced when Windows restarts: /quiet
# ends with 3010 and Windows' list of moves at restart (PendingFileRenameOperations) names it.
# Where Wine lets the held library be replaced at once, the case cannot arise, and the test says
# so as skipped.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
settle_display
mkdir -p "$screens"
[ -f "$medium/System/sample_library.dll" ] || skip "the sample medium carries no library"

start_setup_with "$medium" /quiet '/log=C:\first.log'
wait_setup_code 180
check "the first installation ends with 0 ($setup_code)" test "$setup_code" = 0
library='C:\windows\system32\sample_library.dll'
check "it put the library into the system folder" \
    test -f "$(drive_c)/windows/system32/sample_library.dll"

# Installed again (its entry taken away) while another program has the library loaded.
wine reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1
check "another program has the library loaded" hold_file load "$library"

start_setup_with "$medium" /quiet '/log=C:\second.log'
wait_setup_code 180
release_file
cp "$(drive_c)/second.log" "$screens/second.log" 2>/dev/null
if [ "$setup_code" = 0 ] && grep -q 'library replaced: ' "$(drive_c)/second.log"; then
    [ "$checks_failed" -eq 0 ] || finish
    skip "this Wine replaces a loaded library at once, so no restart is ever needed"
fi
check "a held library ends the run with 3010 ($setup_code)" test "$setup_code" = 3010
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r')
check "PendingFileRenameOperations names the library" \
    grep -qi 'sample_library.dll' <<<"$pending"
check "the log says a restart is needed" grep -q 'restart needed: yes' "$(drive_c)/second.log"
check "the library registers itself at restart" \
    test -n "$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce' \
        /v 'Vorkalindex sample_library.dll' 2>/dev/null | tr -d '\r' | grep -i regsvr32)"
finish
