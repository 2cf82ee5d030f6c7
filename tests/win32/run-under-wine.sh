#!/bin/sh
# Runs the Win32 layer tests of a 64-bit Windows build under Wine, in a fresh prefix of its own.
#
#   tests/win32/run-under-wine.sh BUILD_DIR [ctest arguments...]
#
# BUILD_DIR is a build configured with cmake/mingw-x86_64.cmake and -DBUILD_TESTING_WIN32=ON.
# The prefix, with its own HOME, lives in BUILD_DIR/wine and is made anew on every run; one
# wineserver serves the whole run and is ended afterwards.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [ctest arguments...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift

wine_root="$build/wine"
export WINEPREFIX="$wine_root/prefix"
# A server left from an earlier run of this prefix would outlive the folder it serves.
if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
fi
rm -rf "$wine_root"
mkdir -p "$wine_root/home"
export HOME="$wine_root/home"
export WINEDEBUG=-all
# No offer to install Mono or Gecko, and no desktop menu entries for the links the tests make
# (the menu builder would also keep their scratch folders busy).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

trap 'wineserver -k 2>/dev/null || true' EXIT INT TERM
wineboot -i >/dev/null 2>&1
wineserver -w   # the prefix is complete once its first server has ended
wineserver -p   # then one server stays up between the test programs
# Wine's own service processes start with the first program and outlive it. Started here, away
# from ctest's pipes, so that no test program's output stays open after it ends.
wine cmd /c exit >/dev/null 2>&1

status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?
exit $status
