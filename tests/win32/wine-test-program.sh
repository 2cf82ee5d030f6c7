#!/bin/sh
# Runs one Win32 test program under Wine, as ctest's emulator.
#
#   tests/win32/wine-test-program.sh PROGRAM [ARGUMENTS...]
#
# Now and then Wine fails a program it was asked to start before the program's first line: the
# run ends at once, with a failure and no output at all. A test program always writes a line
# before its tests (the test framework's first), so that failure is told from a test's own, and
# the program is started once more, with a line that says so.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
    status=0
    wine "$@" >"$out" 2>"$err" || status=$?
}
run "$@"
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine-test-program.sh: Wine ended $1 before its first line (exit code $status);" \
        "starting it once more"
    run "$@"
fi
cat "$out"
cat "$err" >&2
exit "$status"
