#!/usr/bin/env bash
# Runs every end-to-end test of the wizard: setup.exe of a Windows build folder (the 64-bit
# one on these machines), started under Wine from the sample medium or from a bulk medium whose
# copy lasts seconds, in a fresh Wine prefix and HOME for each test, copied from one booted
# here. The tests run two at a time, in two lanes that each take the next test when one ends and
# have an X server of their own (Xvfb), so that no test sees another's windows; the media are
# only read. A test's output is printed whole when it ends. Screenshots go to
# OUT/screens/e2e/<test>/.
# Usage: run-all.sh BUILD_DIR [OUT], OUT defaulting to the folder that holds BUILD_DIR.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lanes=2

# One lane: under its own display, takes tests from the queue until none is left and adds one
# line per test, its name and exit status, to the results.
if [ "${1:-}" = --lane ]; then
    queue=$2 results=$3 medium=$4 out=$5
    take() { # the next test of the queue, removed from it; nothing when none is left
        (
            flock 8
            head -n 1 "$queue"
            sed -i 1d "$queue"
        ) 8>"$queue.lock"
    }
    while test=$(take) && [ -n "$test" ]; do
        name=$(basename "$test" .sh)
        log="$out/e2e/logs/$name.log"
        started=$SECONDS
        bash "$test" "$medium" "$out/e2e/$name" "$out/screens/e2e/$name" >"$log" 2>&1
        status=$?
        # A test keeps its Wine session until it finishes; one that ended early leaves it here.
        WINEPREFIX="$out/e2e/$name/prefix" wineserver -k 2>/dev/null
        (
            flock 8
            echo "== $name ($((SECONDS - started)) s)"
            cat "$log"
            case $status in
            0 | 77) ;;
            *) echo "FAILED: $name" ;;
            esac
            echo "$name $status" >>"$results"
        ) 8>"$results.lock"
        # A prefix holds some 700 MB of Wine's own files, and some tests copy gigabytes: what a
        # test that passed leaves goes at once, so that the ring needs room for the lanes' tests
        # in flight only. A failed test's folder stays for a look.
        case $status in
        0 | 77) rm -rf "$out/e2e/$name" ;;
        esac
    done
    exit 0
fi

build=$(realpath "${1:?usage: run-all.sh BUILD_DIR [OUT]}")
out=$(realpath -m "${2:-$(dirname "$build")}")
# The tests find the build's test programs here.
export E2E_BUILD="$build"

medium="$out/e2e/medium"
rm -rf "$out/e2e" "$out/screens/e2e"
mkdir -p "$out/e2e/logs"
"$here/../../tools/sample-medium.sh" "$build" "$medium" >/dev/null
# Enough files for a copy that lasts seconds under Wine.
python3 "$here/../../tools/make_medium.py" "$out/e2e/bulk-medium" --setup "$build/setup.exe" \
    --bulk-files 10000 --bulk-folders 100 --bulk-size 4096 >/dev/null

# Every test copies one booted prefix instead of booting its own.
source "$here/lib.sh"
make_prefix_template "$out/e2e/prefix-template"

queue="$out/e2e/queue"
results="$out/e2e/results"
printf '%s\n' "$here"/*/test-*.sh >"$queue"
: >"$results"
for ((lane = 1; lane <= lanes; lane++)); do
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        "$here/run-all.sh" --lane "$queue" "$results" "$medium" "$out" &
done
wait
rm -rf "$out/e2e/prefix-template"

passed=0
failed=0
skipped=0
while read -r name status; do
    case $status in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;; # the test could not run here and said why
    *) failed=$((failed + 1)) ;;
    esac
done <"$results"
# A test whose lane ended before it reported (its X server failed, say) is a failure too.
for test in "$here"/*/test-*.sh; do
    name=$(basename "$test" .sh)
    if ! grep -q "^$name " "$results"; then
        echo "FAILED: $name did not run"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
