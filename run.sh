#!/usr/bin/env bash
# Builds the program, lays out the sample medium under build/medium and starts setup.exe from
# it under Wine, in a Wine prefix of its own (build/run-prefix). It installs and builds only
# what this needs; the test programs and the emulated 32-bit system belong to ./test.sh. With a
# display the wizard is yours to click through; without one it runs under Xvfb, is driven
# through a whole installation by keys, each screen is saved under build/screens/, and what was
# installed is printed. These machines run 64-bit Windows programs only, so the medium carries
# the 64-bit build; the 32-bit product is build/win32/setup.exe.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
tools/build.sh run
tools/sample-medium.sh build/win64 build/medium

export WINEPREFIX="$PWD/build/run-prefix" WINEDEBUG=-all HOME="$PWD/build/run-home"
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
if [ -n "${DISPLAY:-}" ]; then
    source tests/e2e/lib.sh
    boot_prefix
    (cd build/medium && wine setup.exe)
    tools/show-installed.sh build/medium
else
    tools/drive-wizard.sh build/medium build/screens
    tools/show-installed.sh build/medium
fi
