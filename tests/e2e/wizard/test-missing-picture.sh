#!/usr/bin/env bash
# A screen whose picture cannot be shown would be invisible yet answer keys. A setup.exe whose
# destination picture is damaged says so in a message box and ends with exit code 0 before
# anything is installed.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
here=$(cd "$(dirname "$0")" && pwd)
readonly TITLE_MESSAGE_ERROR='^Error$'

# The medium with a setup.exe whose copy of the destination picture has its image data spoilt.
damaged="$work/damaged-medium"
rm -rf "$damaged"
mkdir -p "$work"
cp -r "$medium" "$damaged"
python3 - "$damaged/setup.exe" "$here/../../../assets/destination.gif" <<'PY'
import sys
program, picture = sys.argv[1], sys.argv[2]
data = bytearray(open(program, "rb").read())
gif = open(picture, "rb").read()
at = data.find(gif)
if at < 0 or data.find(gif, at + 1) >= 0:
    sys.exit("the picture is not in setup.exe exactly once")
data[at:at + 13] = b"\xff" * 13  # signature and screen descriptor
open(program, "wb").write(data)
PY

new_prefix "$work"
start_setup "$damaged"
welcome=$(wait_window "$TITLE_WELCOME")
need "$welcome" "the welcome screen, whose picture is whole, is shown"
press "$welcome" Return
box_ends_setup "$TITLE_MESSAGE_ERROR" "a damaged destination picture" \
    "$screens/01-damaged-picture.png" "$TITLE_DESTINATION"
finish
