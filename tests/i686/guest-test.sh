#!/bin/bash
# The run inside the emulated 32-bit machine (its main.sh): the shipped setup.exe through a
# whole installation and a second start, then the 32-bit Win32 layer tests, each in a Wine
# prefix copied from the prepared one, under one Xvfb. Every check prints a line "ok: ...",
# "FAILED: ..." or "skipped: ..."; the lines also go to /vk/out/results.log.
set -uo pipefail
in=/vk/in out=/vk/out
exec > >(tee "$out/results.log") 2>&1
source /etc/vorkalindex-wine.sh

mkdir -p /tmp/screen
Xvfb :1 -screen 0 1024x768x24 -nolisten tcp -fbdir /tmp/screen 2>/dev/null &
export DISPLAY=:1 FRAMEBUFFER=/tmp/screen/Xvfb_screen0
for _ in $(seq 100); do
    [ -e "$FRAMEBUFFER" ] && break
    sleep 0.1
done

# A prefix of its own for each part, with the prepared prefix's HOME.
prepared=$WINEPREFIX
fresh_prefix() { # fresh_prefix NAME
    export WINEPREFIX="$prepared-$1"
    cp -a "$prepared" "$WINEPREFIX"
}

started=$SECONDS
fresh_prefix install
bash "$in/guest-install.sh" "$in" "$out"
echo "installation and second start: $((SECONDS - started)) s"

started=$SECONDS
fresh_prefix win32
bash "$in/guest-win32.sh" "$in" "$out"
echo "Win32 layer tests: $((SECONDS - started)) s"
