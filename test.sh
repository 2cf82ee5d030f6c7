#!/usr/bin/env bash
# Installs and builds what the test rings named on the command line need, or all of them, then
# runs them: host (host unit tests), fuzz (the fuzzers, for a bounded time), pe (the checks of
# the shipped 32-bit program and of a release made with it), win32 (the Win32 layer tests under
# Wine), e2e (the end-to-end runs of the wizard, two at a time) and i686 (the shipped 32-bit
# program and the 32-bit Win32 layer tests in an emulated 32-bit system, whose preparation runs
# beside the builds and the rings before the end-to-end one). Prints each ring's time at its end.
# A ring that fails does not stop the rings after it; the script ends by repeating the lines that
# say what failed, and exits non-zero on any failure.
# Usage: ./test.sh [RING...]
set -euo pipefail
cd "$(dirname "$0")"
all_rings=(host fuzz pe win32 e2e i686)
rings=("$@")
[ ${#rings[@]} -gt 0 ] || rings=("${all_rings[@]}")
for ring in "${rings[@]}"; do
    if [[ " ${all_rings[*]} " != *" $ring "* ]]; then
        echo "unknown ring: $ring (rings: ${all_rings[*]})" >&2
        exit 2
    fi
done
started=$SECONDS

tools/install-deps.sh test

# The emulated system is made once per machine, mostly by fetching and by the emulator: it goes
# on beside the builds and the first rings, in a session of its own, so that all it started ends
# with this script (the emulator runs under timeout, in a process group of its own).
prepare_pid=""
prepared=""
prepare_log=build/i686-prepare.log
if [[ " ${rings[*]} " == *" i686 "* ]]; then
    mkdir -p build
    setsid -w tests/i686/run.sh --prepare >"$prepare_log" 2>&1 &
    prepare_pid=$!
    trap 'pkill -s "$prepare_pid" 2>/dev/null || true' EXIT
fi

# Waits for the preparation, once, and prints what it wrote. The end-to-end ring waits for it
# too: its tests time what the program shows, and two of them failed in a run where the emulator
# worked beside them.
await_preparation() {
    [ -n "$prepare_pid" ] && [ -z "$prepared" ] || return 0
    local waited=$SECONDS
    prepared=0
    wait "$prepare_pid" || prepared=$?
    trap - EXIT
    cat "$prepare_log"
    echo "== waited $((SECONDS - waited)) s for the emulated system"
}

ring_started=$SECONDS
tools/build.sh "${rings[@]}"
echo "== built in $((SECONDS - ring_started)) s"

# One ring's tests; it runs in a process of its own, so that its first failing command ends it
# and no other ring.
run_ring() { # run_ring RING
    case $1 in
    host)
        echo "== host unit tests"
        ctest --test-dir build/host --output-on-failure
        ;;
    fuzz)
        echo "== fuzzing the text-file reader, the font list and the picture decoder"
        tests/fuzz/run-fuzzers.sh
        ;;
    pe)
        echo "== the shipped 32-bit program"
        tests/pe/check-program.sh build/win32/setup.exe
        tests/pe/check-fails-test.sh
        echo "== the release tool with the shipped 32-bit program"
        tests/packaging/check_release.py build/win32/setup.exe
        ;;
    win32)
        echo "== Win32 layer tests under Wine"
        tests/win32/run-under-wine.sh build/win64
        ;;
    e2e)
        echo "== end-to-end runs of the wizard"
        tests/e2e/run-all.sh build/win64
        ;;
    i686)
        echo "== the shipped 32-bit program in an emulated 32-bit system"
        case $prepared in
        0) tests/i686/run.sh build/win32 build/i686-tests ;;
        77) ;; # this machine cannot emulate or prepare the system: the ring is skipped
        *) false ;;
        esac
        ;;
    esac
}

# Each ring's output is kept, so that the end can repeat the lines that name what failed.
mkdir -p build/rings
failed_rings=()
for ring in "${rings[@]}"; do
    ring_started=$SECONDS
    case $ring in
    e2e | i686) await_preparation ;;
    esac
    status=0
    (run_ring "$ring" 2>&1 | tee "build/rings/$ring.log") &
    wait $! || status=$?
    if [ $status -ne 0 ]; then
        failed_rings+=("$ring")
        echo "== $ring ring FAILED"
    fi
    echo "== $ring ring: $((SECONDS - ring_started)) s"
done
echo "== all rings: $((SECONDS - started)) s"
if [ ${#failed_rings[@]} -gt 0 ]; then
    for ring in "${failed_rings[@]}"; do
        echo "== what failed in the $ring ring (build/rings/$ring.log):"
        grep -E 'FAILED|Failed' "build/rings/$ring.log" | head -n 40 || true
    done
    echo "== failed rings: ${failed_rings[*]}"
    exit 1
fi
