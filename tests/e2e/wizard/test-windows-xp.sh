#!/usr/bin/env bash
# A whole installation by Enter on a system that is Windows XP to the program: Wine reports
# version 5.1, and the program is started without the functions it looks for that XP lacks
# (SetDefaultDllDirectories, GetDpiForWindow), which Wine has whatever version it reports.
# Wine's relay trace of the few calls where the program parts by system shows that each
# decision went the XP way: the rights are not asked about and the program is not started
# again, the current folder leaves the library search by SetDllDirectoryW, the sample library
# is loaded with the search beside it and goes to System32, and the screens take the system's
# one density.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

without="${E2E_BUILD:-}/tests/win32/withoutfunctions.exe"
[ -f "$without" ] || skip "no withoutfunctions.exe in the build folder"
new_prefix "$work"
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d winxp /f >/dev/null 2>&1
relayed='KERNEL32.GetVersion;KERNEL32.SetDefaultDllDirectories;KERNEL32.SetDllDirectoryW'
relayed+=';KERNEL32.LoadLibraryExW;advapi32.GetTokenInformation;shell32.ShellExecuteExW'
relayed+=';user32.GetDpiForWindow;gdi32.GetDeviceCaps'
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d "$relayed" /f \
    >/dev/null 2>&1
end_session

# The session starts untraced; only the program's own process is.
trace="$work/relay.txt"
: >"$trace"
settle_display
export WINEDEBUG=-all,+relay,warn+module
setup_log=$trace
setup_through=("$without" 'KERNEL32.dll!SetDefaultDllDirectories' 'USER32.dll!GetDpiForWindow' --)
# The relay trace slows every call of the start, the more so beside the other lane's runs.
welcome_wait=240
start_at_destination "$medium"
export WINEDEBUG=-all
shot "$screens/01-destination.png"
press "$destination" Return
both_links() { [ "$(product_links | wc -l)" -ge 2 ]; }
wait_until 60 both_links
sleep 1
shot "$screens/02-finished.png"
check "the destination screen stays shown, finished" test -n "$(visible_window "$TITLE_DESTINATION")"
press "$destination" Return
wait_setup_exit 20
check "Enter on the finished screen ends the program with exit code 0" test "$setup_exit" = 0
check_whole_installation

traced() { grep -Eiq "$1" "$trace"; }
untraced() { ! traced "$1"; }
versions() { grep -Eio 'Ret +KERNEL32\.GetVersion\(\) retval=[0-9a-f]+' "$trace" | sed 's/.*=//'; }
check "the program reads the Windows version, traced" test -n "$(versions)"
check "every version the program reads is 5.1" test -z "$(versions | grep -v '0105$')"
check "the rights are not asked about (no TokenElevation query)" \
    untraced 'Call advapi32\.GetTokenInformation\([0-9a-f]+,00000014,'
check "the program is not started again for rights" untraced 'Call shell32\.ShellExecuteExW\('

system="$(drive_c)/windows"
check "the sample library goes to System32" test -s "$system/system32/sample_library.dll"
check "nothing goes to the Windows 9x folder System" test ! -e "$system/system/sample_library.dll"
registered=$(sample_registration Registered)
check "the sample library registers itself from System32" \
    test "${registered,,}" = 'c:\windows\system32\sample_library.dll'

# The decisions the program makes by whether the system has a function. Wine 8 keeps the
# current folder in the search after SetDllDirectoryW(L""), which on Windows takes it out, so
# of that fallback the call is checked here, not its effect.
xp_way() { # xp_way WHAT XP_CALL NEWER_CALL
    check "$1: the XP way" traced "$2"
    check "$1: not the newer way" untraced "$3"
}
xp_way "the current folder leaves the library search" \
    'Call KERNEL32\.SetDllDirectoryW\([0-9a-f]+ L""\)' 'Call KERNEL32\.SetDefaultDllDirectories\('
xp_way "the sample library's dependencies are looked for beside it" \
    'Call KERNEL32\.LoadLibraryExW\([0-9a-f]+ L"[^"]*sample_library\.dll",[0-9a-f]+,00000008\)' \
    'Call KERNEL32\.LoadLibraryExW\([0-9a-f]+ L"[^"]*sample_library\.dll",[0-9a-f]+,00000900\)'
xp_way "the screens take the display's density" \
    'Call gdi32\.GetDeviceCaps\([0-9a-f]+,00000058\)' 'Call user32\.GetDpiForWindow\('
finish
