#!/usr/bin/env bash
# Installs the Debian packages a job needs, when missing: "run" for the sample run (the two
# Windows builds of setup.exe, Wine under Xvfb, the sample medium), "test" for the builds and
# all test rings, the benchmarks and the emulated 32-bit system besides.
# Usage: install-deps.sh run|test
set -euo pipefail
run_packages=(cmake g++-mingw-w64-i686 g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64 wine wine64
              xvfb xauth xdotool imagemagick python3 fonts-noto-core)
test_packages=("${run_packages[@]}" g++ googletest liblnk-utils clang libclang-rt-14-dev
               qemu-system-x86 debootstrap e2fsprogs cpio libx11-dev python3-yaml
               python3-jsonschema osslsigncode openssl)
case ${1:-} in
run) packages=("${run_packages[@]}") ;;
test) packages=("${test_packages[@]}") ;;
*)
    echo "usage: install-deps.sh run|test" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
