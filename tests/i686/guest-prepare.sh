#!/bin/bash
# Runs inside the emulated machine while its system is prepared, in two boots: "packages"
# finishes the base system unpacked by prepare.sh and installs the fetched packages without a
# network; "prefix" boots the Wine prefix that every run starts from a copy of. (Started in the
# boot that installed it, 32-bit Wine could not load its own ntdll.so.) The log goes to the
# console and to prepare.log.
# Usage: guest-prepare.sh packages|prefix
set -euo pipefail
exec > >(tee "/vk/out/prepare-$1.log") 2>&1
apt=/var/cache/vk-apt
started=$SECONDS

if [ "$1" = prefix ]; then
    echo "== Wine prefix"
    source /etc/vorkalindex-wine.sh
    mkdir -p "$HOME"
    # Without a display: booting the prefix then shows no window, and is done sooner.
    wineboot -i
    # Wine has no Tahoma here: the prefix maps it to a font with Arabic letters, as Windows' has.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /t REG_SZ /d 'DejaVu Sans' /f
    wineserver -w
    echo "   done after $((SECONDS - started)) s"
    exit
fi

echo "== base system"
/debootstrap/debootstrap --second-stage
echo "   done after $((SECONDS - started)) s"

echo "== packages"
# A throwaway system: no flush after every file the package manager writes.
echo force-unsafe-io >/etc/dpkg/dpkg.cfg.d/unsafe-io
# shellcheck disable=SC2046 # one package name a line
DEBIAN_FRONTEND=noninteractive apt-get -o "Dir::Cache::Archives=$apt/archives" \
    -o "Dir::State::Lists=$apt/lists" install -y -q --no-download --no-install-recommends \
    $(cat "$apt/packages")
rm -rf "$apt"
echo "   done after $((SECONDS - started)) s"

