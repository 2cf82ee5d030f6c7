#!/usr/bin/env bash
# Unattended starts with /quiet: an unknown switch and a destination the chooser would refuse
# end with 1639 and write nothing; /quiet with /dir= installs there with no window ever shown,
# exit code 0, the library registered from inside an apartment and a log that holds the steps;
# /quiet again ends with 0 and launches nothing.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

new_prefix "$work"
settle_display

run_quiet() { start_setup_with "$medium" "$@"; }

# Any window Wine shows: the X windows that are visible now, by id.
before=$(visible_windows)

run_quiet /quiet /bogus
wait_setup_code 60
check "an unknown switch ends with 1639" test "$setup_code" = 1639
check "an unknown switch installs nothing" test ! -e "$(drive_c)/Vorkalindex"

run_quiet /quiet '/dir=C:\My Apps\V'
wait_setup_code 60
check "a destination with a space ends with a non-zero code ($setup_code)" \
    test "$setup_code" != 0 -a "$setup_code" != running
check "a refused destination gets nothing" test ! -e "$(drive_c)/My Apps"

run_quiet -QUIET '/dir=C:\Apps\Vorkalindex' '/log=C:\setup.log'
shown=$(windows_shown_until_exit "$before" 120)
shot "$screens/01-after-quiet.png"
wait_setup_code 5
check "/quiet ends with exit code 0" test "$setup_code" = 0
check "no window was ever shown" test -z "$shown"
check "the product is installed in the folder /dir= names" \
    test -s "$(drive_c)/Apps/Vorkalindex/Vorkalindex.EXE"
check "nothing in the default destination" test ! -e "$(drive_c)/Vorkalindex"
check "the library registered itself in a single-threaded apartment" \
    test "$(sample_registration Apartment)" = single
check "the uninstall entry names it" \
    test "$(uninstall_value MainProgram)" = 'C:\Apps\Vorkalindex\Vorkalindex.exe'
log_file="$(drive_c)/setup.log"
mkdir -p "$screens"
cp "$log_file" "$screens/setup.log" 2>/dev/null
for event in 'switches -QUIET /dir=C:\Apps\Vorkalindex /log=C:\setup.log' \
    'destination C:\Apps\Vorkalindex' 'copy: end' 'shortcuts: end' 'uninstall entry: end' \
    'installed' 'exit code 0'; do
    check "the log holds \"$event\"" grep -qF -- "$event" "$log_file"
done
check "every line of the log starts with its time" \
    test -z "$(grep -avE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]{12}  ' "$log_file")"

run_quiet /quiet '/log=C:\again.log'
wait_setup_code 60
check "/quiet again ends with exit code 0" test "$setup_code" = 0
sleep 2
check "the installed program was not launched" \
    test ! -e "$(drive_c)/Apps/Vorkalindex/launched.txt"
check "the second log says it was installed already" \
    grep -q 'already installed: C:\\Apps\\Vorkalindex\\Vorkalindex.exe' "$(drive_c)/again.log"
finish
