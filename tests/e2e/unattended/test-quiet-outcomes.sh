#!/usr/bin/env bash
# What a deployment sees of /quiet: /? shows no window, ends with 0 and writes the switches into
# the log that /quiet keeps in the temporary folder unasked; a medium file that another program
# holds open for writing ends the run with a non-zero code and Windows error 32 in the log; one
# that another program reads does not stop it; a whole run puts the shortcuts in the all-users folders, writes DisplayVersion (the setup
# program's own, the sample product has no version resource) and InstallDate, and its log names
# the computer; a medium of version 2.0.0.0 over the installed 1.0.0.0 ends with 1638 and
# names both versions.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
settle_display
mkdir -p "$screens"

# The medium inside the prefix, where another program can be told to hold one of its files.
local_medium="$(drive_c)/medium"
cp -R "$medium" "$local_medium"

# The log's events without their times.
log_events() { sed -E 's/^[0-9-]+ [0-9:.]+  //' "$1" | tr -d '\r'; }
log_has() { log_events "$1" | grep -qF -- "$2"; }
# The switch names stand in the list fenced left to right, as the Persian box shows them.
lists_switches() { log_events "$1" | grep -q 'usage: .*/quiet'; }

before=$(visible_windows)
start_setup_with "$local_medium" /quiet '/?'
shown=$(windows_shown_until_exit "$before" 60)
wait_setup_code 5
check "/quiet /? ends with 0 ($setup_code)" test "$setup_code" = 0
check "/quiet /? shows no window" test -z "$shown"
default_log=$(find "$(drive_c)/users" -name Vorkalindex-setup.log 2>/dev/null | head -n 1)
check "/quiet without /log= logs to the temporary folder" test -n "$default_log"
if [ -n "$default_log" ]; then
    cp "$default_log" "$screens/default.log"
    check "that log lists the switches" lists_switches "$default_log"
    check "and ends with exit code 0" test "$(log_events "$default_log" | tail -n 1)" = 'exit code 0'
fi

# Another program writes a medium file: the copy cannot read it.
if hold_file write 'C:\medium\CAB\uninstall.dat'; then
    start_setup_with "$local_medium" /quiet '/log=C:\held.log'
    wait_setup_code 120
    check "a medium file held by a writer ends with a non-zero code ($setup_code)" \
        test "$setup_code" != 0 -a "$setup_code" != running
    check "the log gives the Windows error 32" log_has "$(drive_c)/held.log" '(Windows error 32)'
    check "no uninstall entry" test -z "$(uninstall_value MainProgram)"
    cp "$(drive_c)/held.log" "$screens/held.log" 2>/dev/null
else
    check "another program holds a medium file for writing" false
fi
release_file

# Another program reads a medium file, letting others read it too, as a second machine reading
# the same share does: the whole run goes on beside it.
check "another program holds a medium file for reading" hold_file read 'C:\medium\CAB\uninstall.dat'
start_setup_with "$local_medium" /quiet '/log=C:\setup.log'
wait_setup_code 180
release_file
check "/quiet ends with 0 beside a reader of the medium ($setup_code)" test "$setup_code" = 0
cp "$(drive_c)/setup.log" "$screens/setup.log" 2>/dev/null
link="$PRODUCT_TITLE.lnk"
public_desktop=$(find "$(drive_c)/users" -maxdepth 3 -ipath '*/public/desktop' 2>/dev/null | head -n 1)
check "the desktop link is in the all-users desktop" test -f "$public_desktop/$link"
check "the Start-menu link is in the all-users Start menu" \
    test -n "$(find "$(drive_c)/ProgramData" -ipath "*/start menu/programs/Tolvenmarkhesti/$link" 2>/dev/null)"
check "no link in the installing account's own folders" \
    test -z "$(find "$(drive_c)/users" -name "$link" -not -ipath '*/public/*' 2>/dev/null)"
check "DisplayVersion is the setup program's own, 1.0.0.0" \
    test "$(uninstall_value DisplayVersion)" = 1.0.0.0
install_date=$(uninstall_value InstallDate)
check "InstallDate is today's date as YYYYMMDD ($install_date)" \
    test "$install_date" = "$(date +%Y%m%d)"
computer=$(wine_environment COMPUTERNAME '^[A-Za-z0-9_-]+$')
check "the log names the computer ($computer)" \
    log_has "$(drive_c)/setup.log" "computer $computer, process "

# The same product in version 2.0.0.0: a versioned file of the build, its version made 2.0.0.0.
medium2="$work/medium2"
cp -R "$medium" "$medium2"
python3 - "$E2E_BUILD/tests/win32/versioned2.dll" "$medium2/CAB/Vorkalindex.dat" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(struct.pack("<I", 0xFEEF04BD))
data[at + 8:at + 16] = struct.pack("<II", 0x00020000, 0)
open(sys.argv[2], "wb").write(data)
PY
start_setup_with "$medium2" /quiet '/log=C:\other.log'
wait_setup_code 60
check "a medium of 2.0.0.0 over the installed 1.0.0.0 ends with 1638 ($setup_code)" \
    test "$setup_code" = 1638
check "the log names both versions" \
    log_has "$(drive_c)/other.log" "installed version 1.0.0.0, this medium's version 2.0.0.0"
cp "$(drive_c)/other.log" "$screens/other.log" 2>/dev/null

start_setup_with "$medium" /quiet '/log=C:\same.log'
wait_setup_code 60
check "the same version again ends with 0 ($setup_code)" test "$setup_code" = 0
finish
