#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the sample run and the benchmarks need, when
# missing.
set -euo pipefail
packages=(cmake g++ googletest g++-mingw-w64-i686 g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64
          wine wine64 xvfb xauth xdotool imagemagick python3 fonts-noto-core liblnk-utils clang
          libclang-rt-14-dev qemu-system-x86 debootstrap e2fsprogs cpio libx11-dev
          python3-yaml python3-jsonschema)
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
