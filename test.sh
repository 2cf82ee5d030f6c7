#!/usr/bin/env bash
# Builds the host build and both Windows builds, then runs every test ring: host unit tests,
# the Win32 layer tests under Wine, the checks of the shipped 32-bit program, the fuzzers for a
# bounded time, and the end-to-end runs of the wizard. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

tools/build.sh

echo "== host unit tests"
ctest --test-dir build/host --output-on-failure

echo "== fuzzing the text-file reader and the font list"
tests/fuzz/run-fuzzers.sh

echo "== the shipped 32-bit program"
tests/pe/check-program.sh build/win32/setup.exe
tests/pe/check-fails-test.sh

echo "== Win32 layer tests under Wine"
tests/win32/run-under-wine.sh build/win64

echo "== end-to-end runs of the wizard"
tests/e2e/run-all.sh build/win64
