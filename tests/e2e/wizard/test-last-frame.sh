#!/usr/bin/env bash
# The copy's last frame is on the screen before the steps after the copy, which look at no
# events: while a large library goes into the system folder, a photograph of the destination
# screen shows the bar full (a pixel near its right end in the bar's colour) at 100%.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3

slow="$work/slow-system-medium"
rm -rf "$slow"
mkdir -p "$work"
cp -r "$medium" "$slow"
mkdir -p "$slow/System"
head -c $((512 * 1024 * 1024)) /dev/zero >"$slow/System/padding.bin"

new_prefix "$work"
library="$(drive_c)/windows/system32/padding.bin"
start_at_destination "$slow"
press "$destination" Return
system_step() { [ -e "$library.~vk" ]; }
wait_until 60 system_step
check "the large library is being copied into the system folder" system_step
mkdir -p "$screens"
import -window "$destination" "$screens/01-last-frame.png"
read -r gauge_left gauge_top gauge_width gauge_height < <(awk '
    { sub(/#.*/, "") } $1 == "destination" && $2 == "Gauge1" { print $3, $4, $5, $6 }' "$GEOMETRY")
x=$((gauge_left + gauge_width - 5)) y=$((gauge_top + gauge_height / 2))
pixel=$(convert "$screens/01-last-frame.png" -format "%[pixel:p{$x,$y}]" info:)
check "the bar is full near its right end ($pixel at $x,$y)" test "$pixel" = "srgb(64,0,0)"

links_made() { [ -n "$(product_links)" ]; }
wait_until 60 links_made
sleep 1
press "$destination" Return
wait_setup_exit 30
check "Enter on the finished screen ends the program with exit code 0" test "$setup_exit" = 0
rm -rf "$slow"
finish
