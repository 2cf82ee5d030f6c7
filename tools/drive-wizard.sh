#!/usr/bin/env bash
# Drives a whole installation of setup.exe from MEDIUM under Wine, in the prefix named by
# WINEPREFIX (booted here), and saves a screenshot of every screen in SCREENS: the welcome
# screen, the destination screen, the folder chooser and the quit confirmation (both left
# without changes), the finished screen. Without a display it runs under Xvfb.
# Usage: WINEPREFIX=... HOME=... drive-wizard.sh MEDIUM SCREENS
set -uo pipefail
medium=$(realpath "${1:?usage: drive-wizard.sh MEDIUM SCREENS}")
screens=$(realpath -m "${2:?usage: drive-wizard.sh MEDIUM SCREENS}")
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix to install into}"
export WINEDEBUG=${WINEDEBUG:--all}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$medium" "$screens"
fi
source "$(dirname "$0")/../tests/e2e/lib.sh"
# The 64-bit build's helper programs, which settle the Wine session's display before the start.
export E2E_BUILD="${E2E_BUILD:-$(realpath "$(dirname "$0")/../build/win64")}"

fail() {
    echo "drive-wizard: $*" >&2
    end_prefix
    exit 1
}

boot_prefix
rm -rf "$screens"
start_setup "$medium"

welcome=$(wait_window "$TITLE_WELCOME" 30)
[ -n "$welcome" ] || fail "the welcome screen did not appear"
shot "$screens/1-welcome.png"
press "$welcome" Return

destination=$(wait_window "$TITLE_DESTINATION")
[ -n "$destination" ] || fail "the destination screen did not appear"
wait_window_gone "$TITLE_WELCOME" || true
shot "$screens/2-destination.png"

click "$destination" "${DESTINATION_CHANGE[@]}"
chooser=$(wait_window "$TITLE_CHOOSER")
[ -n "$chooser" ] || fail "the folder chooser did not open"
shot "$screens/3-folder-chooser.png"
press "$chooser" Escape
wait_window_gone "$TITLE_CHOOSER" || fail "the folder chooser did not close"

press "$destination" Escape
quit=$(wait_window "$TITLE_QUIT")
[ -n "$quit" ] || fail "the quit confirmation did not open"
shot "$screens/4-quit-confirmation.png"
click "$quit" "${QUIT_NO[@]}"
wait_window_gone "$TITLE_QUIT" || fail "the quit confirmation did not close"

press "$destination" Return
for _ in $(seq 200); do
    [ -n "$(uninstall_value MainProgram)" ] && break
    sleep 0.3
done
sleep 1
shot "$screens/5-finished.png"
press "$destination" Return
wait_setup_exit 30
[ "$setup_exit" = 0 ] || fail "setup.exe did not end with exit code 0 ($setup_exit)"
echo "drive-wizard: installed; screens saved in $screens"
