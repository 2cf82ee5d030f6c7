#!/usr/bin/env bash
# Configures and builds the host build (engine and tests), the 32-bit product in build/win32,
# the 64-bit build with its Wine tests in build/win64 and the 32-bit Win32 layer tests, for the
# emulated 32-bit system, in build/i686-tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/host -j"$jobs"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j"$jobs"
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING_WIN32=ON >/dev/null
cmake --build build/win64 -j"$jobs"
cmake -S . -B build/i686-tests -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686-tests.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING_WIN32=ON >/dev/null
cmake --build build/i686-tests -j"$jobs" --target win32_tests
