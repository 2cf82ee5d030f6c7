#!/usr/bin/env bash
# Configures and builds what a job needs.
#   build.sh run        the 64-bit setup.exe with the sample medium's programs and the helper
#                       that settles Wine's display (build/win64), and the shipped 32-bit
#                       setup.exe (build/win32); no test program
#   build.sh bench      the 64-bit setup.exe and the programs of the install benchmark
#                       (build/win64)
#   build.sh RING...    what the test rings name: the host build and its unit tests (host), the
#                       32-bit product (pe), the 64-bit build with its Wine tests (win32, e2e),
#                       the 32-bit product and the 32-bit Win32 layer tests (i686); the fuzz
#                       ring builds its own
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

configure_host() {
    cmake -S . -B build/host -DCMAKE_BUILD_TYPE=Release >/dev/null
}
configure_win32() {
    cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
}
# Without options the 64-bit build keeps the tests it was configured with before: none in a
# fresh build folder.
configure_win64() {
    cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
configure_i686_tests() {
    cmake -S . -B build/i686-tests -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686-tests.cmake \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING_WIN32=ON >/dev/null
}

if [ $# -eq 0 ]; then
    echo "usage: build.sh run | build.sh RING..." >&2
    exit 2
fi
if [ "$1" = run ]; then
    configure_win64
    cmake --build build/win64 -j"$jobs" --target setup sample_product sample_library displayready
    configure_win32
    cmake --build build/win32 -j"$jobs" --target setup
    exit 0
fi
if [ "$1" = bench ]; then
    configure_win64
    cmake --build build/win64 -j"$jobs" --target setup install_bench bare_window
    exit 0
fi
wanted=" $* "
if [[ $wanted == *" host "* ]]; then
    configure_host
    cmake --build build/host -j"$jobs"
fi
if [[ $wanted == *" pe "* || $wanted == *" i686 "* ]]; then
    configure_win32
    cmake --build build/win32 -j"$jobs"
fi
if [[ $wanted == *" win32 "* || $wanted == *" e2e "* ]]; then
    configure_win64 -DBUILD_TESTING_WIN32=ON
    cmake --build build/win64 -j"$jobs"
fi
if [[ $wanted == *" i686 "* ]]; then
    configure_i686_tests
    cmake --build build/i686-tests -j"$jobs" --target win32_tests
fi
