#!/bin/bash
# Runs once inside the emulated machine while its system is prepared: finishes the base system
# unpacked by prepare.sh, installs the fetched packages without a network, and boots the Wine
# prefix that every run starts from a copy of. Its log goes to the console and to prepare.log.
set -euo pipefail
exec > >(tee /vk/out/prepare.log) 2>&1
apt=/var/cache/vk-apt
started=$SECONDS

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

echo "== Wine prefix"
source /etc/vorkalindex-wine.sh
mkdir -p "$HOME"
# Without a display: booting the prefix then shows no window, and is done sooner.
wineboot -i
# Wine has no Tahoma here: the prefix maps it to a font with Arabic letters, as Windows' has.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /t REG_SZ /d 'DejaVu Sans' /f
wineserver -w
echo "   done after $((SECONDS - started)) s"
sync
