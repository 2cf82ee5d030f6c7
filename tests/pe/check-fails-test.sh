#!/usr/bin/env bash
# Shows that check-program.sh catches what would keep the program from loading on Windows XP or
# weaken it: tiny 32-bit programs, each built with one fault, must fail the check with the fault
# named, and the same program built right must pass it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=${1:-$here/../../build/pe-scratch/fixtures}
mkdir -p "$scratch"
cd "$scratch"

cat >program.c <<'EOF'
#include <windows.h>
int helper(void);
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR line, int show) {
    return (int)CALL();
}
EOF
echo '__declspec(dllexport) int helper(void) { return 1; }' >helper.c
i686-w64-mingw32-gcc-win32 -shared -o helper.dll helper.c -Wl,--out-implib,libhelper.a

# The product's own link flags (cmake/mingw-i686.cmake).
xp="-static -Wl,--major-os-version,5,--minor-os-version,1,--major-subsystem-version,5"
xp+=",--minor-subsystem-version,1,--dynamicbase,--nxcompat,--no-seh,--tsaware"

# name | what the program calls | build flags | a line the check must print ("" = it passes)
cases=(
    "xp_only|GetTickCount|-mwindows $xp|"
    "vista_import|GetTickCount64|-mwindows $xp|KERNEL32.dll!GetTickCount64"
    "foreign_library|helper|-mwindows $xp -L. -lhelper|helper.dll!helper"
    "com_at_start|CoGetCurrentProcess|-mwindows $xp -lole32|FAIL: imports libraries it loads on first use"
    "console_program|GetTickCount|-mconsole $xp|FAIL: not a Windows GUI program"
    "default_headers|GetTickCount|-mwindows -static|MajorSubsystemVersion is 4, wanted 5"
    "not_terminal_server_aware|GetTickCount|-mwindows ${xp/,--tsaware/}|TERMINAL_SERVER_AWARE is not set"
    "executable_data|GetTickCount|-mwindows $xp -Wl,--disable-nxcompat|NX_COMPAT is not set"
    "no_relocations|GetTickCount|-mwindows $xp -Wl,--disable-reloc-section|no base relocation directory"
)

passed=0
failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name call flags expected <<<"$entry"
    # shellcheck disable=SC2086 # the flags are words
    i686-w64-mingw32-gcc-win32 -D_WIN32_WINNT=0x0600 "-DCALL=$call" -municode -o "$name.exe" program.c $flags
    status=0
    output=$("$here/check-program.sh" "$name.exe" 2>&1) || status=$?
    if [ -z "$expected" ]; then
        verdict=$([ $status -eq 0 ] && echo ok || echo "the check failed it")
    elif [ $status -eq 0 ]; then
        verdict="the check passed it"
    else
        verdict=$(grep -qF -- "$expected" <<<"$output" && echo ok || echo "no line naming $expected")
    fi
    if [ "$verdict" = ok ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name: $verdict"
        sed 's/^/    /' <<<"$output"
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
