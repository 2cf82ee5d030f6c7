#!/usr/bin/env bash
# Copies of a signed release with one byte changed in a product file, in a font or in
# SYSTEM.TXT, or with a file added, end with 1603 and install none of the changed bytes, nothing
# registered; the release's setup.exe handed another medium through the arguments of the copy
# with rights installs nothing of it.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
repo=$(cd "$(dirname "$0")/../../.." && pwd)

command -v osslsigncode >/dev/null || skip "osslsigncode is not installed"
command -v openssl >/dev/null || skip "openssl is not installed"

mkdir -p "$work"
keys="$work/keys"
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vorkalindex test signer" \
    -addext extendedKeyUsage=codeSigning -keyout "$keys/key.pem" -out "$keys/cert.pem" \
    >/dev/null 2>&1
manifest="$work/manifest"
cp -r "$repo/packaging/winget" "$manifest"
python3 "$repo/tools/make_release.py" "$medium" "$work/out" --manifest "$manifest" \
    --certificate "$keys/cert.pem" --key "$keys/key.pem" >"$work/release.txt" 2>&1
release="$work/out/medium"
need "$(test -s "$release/setup.exe" && echo made)" "the release tool makes the release medium"

new_prefix "$work/prefix"
settle_display
c=$(drive_c)
system32="$c/windows/system32"
fonts="$c/windows/Fonts"
font=$(cd "$release/Fonts" && ls | grep -iv '^font\.txt$' | head -n 1)
library=$(cd "$release/System" && ls | grep -iv '^system\.txt$' | head -n 1)

# A copy of the release with one change made by the command given, run from its own folder.
altered() { # altered NAME COMMAND...
    local copy="$work/$1"
    rm -rf "$copy"
    cp -r "$release" "$copy"
    (cd "$copy" && "${@:2}")
    echo "$copy"
}
flip_byte() { # flip_byte FILE: the middle byte, the size kept
    python3 - "$1" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[len(data) // 2] ^= 0x20
open(path, "wb").write(bytes(data))
PY
}
clean_installation() {
    rm -rf "$c/Vorkalindex" "$system32/$library" "$fonts/$font"
    wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorkalindex' /f \
        >/dev/null 2>&1
}

for case in "cab:flip_byte CAB/Vorkalindex.dat" "font:flip_byte Fonts/$font" \
    "systemtxt:flip_byte System/SYSTEM.TXT" "added:cp CAB/uninstall.dat CAB/extra.dat"; do
    name=${case%%:*}
    read -ra change <<<"${case#*:}"
    copy=$(altered "$name" "${change[@]}")
    clean_installation
    start_setup_with "$copy" /quiet "/log=C:\\$name.log"
    wait_setup_code 120
    check "$name: the changed release ends with 1603" test "$setup_code" = 1603
    check "$name: the log names the notice" grep -q 'notice medium-altered' "$c/$name.log"
    check "$name: no uninstall entry" test -z "$(uninstall_value MainProgram)"
    check "$name: no product program" test ! -e "$c/Vorkalindex/Vorkalindex.EXE"
    check "$name: no file under a temporary name" \
        test -z "$(find "$c/Vorkalindex" "$system32" "$fonts" -name '*.~vk*' 2>/dev/null)"
    case $name in
    cab) check "cab: the changed file is not installed" test ! -e "$c/Vorkalindex/Vorkalindex.dat" ;;
    font) check "font: the changed font is not installed" test ! -e "$fonts/$font" ;;
    added) check "added: the added file is not installed" test ! -e "$c/Vorkalindex/extra.dat" ;;
    esac
done
mkdir -p "$screens"
cp "$c"/*.log "$screens/" 2>/dev/null

# Another medium, laid out like the release, handed through the arguments the shell's "run as
# administrator" would pass on.
other=$(altered other flip_byte CAB/Vorkalindex.dat)
clean_installation
start_setup_with "$release" /relaunched-for-rights "/medium=Z:${other//\//\\}" /quiet \
    '/log=C:\forged.log'
wait_setup_code 120
check "a forged medium ends with a failure ($setup_code)" test "$setup_code" != 0
check "nothing of the forged medium is installed" test ! -e "$c/Vorkalindex/Vorkalindex.EXE"
check "no uninstall entry for the forged medium" test -z "$(uninstall_value MainProgram)"

finish
