#!/bin/bash
# Inside the emulated 32-bit machine: the 32-bit build of the Win32 layer tests, in one run of
# the test program, each test reported as a line of its own. The fault tests' own drives are
# not made here; those tests say so and are skipped.
# Usage: guest-win32.sh INPUT OUT, INPUT holding win32-tests/ (the program and its fixtures).
set -uo pipefail
in=$1 out=$2
tests="$in/win32-tests"

echo "== the 32-bit Win32 layer tests"
if [ ! -f "$tests/win32_tests.exe" ]; then
    echo "  skipped: the 32-bit Win32 layer tests were not built"
    exit 0
fi
export VORKAL_SMALL_DRIVE_MISSING="the emulated 32-bit system makes no fault drives"
export VORKAL_DAMAGED_DRIVE_MISSING="the emulated 32-bit system makes no fault drives"
log="$out/win32-tests.log"
(cd "$tests" && wine win32_tests.exe) >"$log" 2>&1
echo "  the test program ended with exit code $?"
# GoogleTest ends each test with one of these lines, the time in parentheses.
sed -nE 's/^\[       OK \] ([^ ]+) \(.*/  ok: \1/p
         s/^\[  FAILED  \] ([^ ]+) \(.*/  FAILED: \1/p
         s/^\[  SKIPPED \] ([^ ]+) \(.*/  skipped: \1/p' "$log" | tr -d '\r'
grep -q '^\[  PASSED  \]\|^\[  FAILED  \] [0-9]* test' "$log" ||
    echo "  FAILED: the test program ran to its end (see win32-tests.log)"
wineserver -k 2>/dev/null || true
