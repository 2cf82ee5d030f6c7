#!/bin/bash
# Inside the emulated 32-bit machine: the shipped setup.exe installs the sample medium by
# Enter, Enter, Enter, and everything it leaves is checked (the tree byte for byte against the
# medium, INSTALL.CFG, the library in the 32-bit system folder and its registration, the font
# and its values, the uninstall entry value by value, both shortcuts); started again, it
# launches the installed product. Uses the wizard helpers of the end-to-end tests (lib.sh).
# Usage: guest-install.sh INPUT OUT, INPUT holding medium/, tests/e2e/lib.sh and INSTALL.CFG.
# The shortcuts are copied to OUT/links for the host to read, the screens to OUT/screens.
set -uo pipefail
in=$1 out=$2
source "$in/tests/e2e/lib.sh"
medium="$in/medium"

# Xvfb keeps its screen in a file (main.sh starts it so): a screenshot is a copy of it.
shot() { # shot NAME
    mkdir -p "$out/screens"
    cp "$FRAMEBUFFER" "$out/screens/$1.xwd"
}

# A key is read once (every start of a Wine program is slow here); its values from that.
key_text=""
read_key() { key_text=$(wine reg query "$1" 2>/dev/null | tr -d '\r'); }
value_of() { # value_of NAME: the type and data of a value of the key read, as reg prints them
    awk -v name="$1" 'index($0, "    " name "    ") == 1 {
        sub(/^ +/, ""); sub(/^.*    REG_/, "REG_"); print }' <<<"$key_text"
}

same_text() { [ "$1" = "$2" ] || { log "    got \"$1\", expected \"$2\""; false; }; }

installed="$(drive_c)/Vorkalindex"
links_made() { [ "$(product_links | wc -l)" -ge 2 ]; }

# One server, and Wine's own services with it, for all the programs of this run.
wineserver -p

echo "== the first start installs the product"
start_setup "$medium"
# The emulated machine's first Wine program is slow to show its screen, and slower on a busy
# host, where a wait of three minutes once ran out.
welcome=$(wait_window "$TITLE_WELCOME" 480)
need "$welcome" "the welcome screen is shown"
shot 01-welcome
press "$welcome" Return
destination=$(wait_window "$TITLE_DESTINATION" 60)
need "$destination" "Enter moves to the destination screen"
shot 02-destination
press "$destination" Return
check "the installation makes both shortcuts" wait_until 240 links_made
sleep 3
shot 03-finished
check "the destination screen stays shown, finished" \
    test -n "$(visible_window "$TITLE_DESTINATION")"
press "$destination" Return
wait_setup_exit 60
check "Enter on the finished screen ends the program with exit code 0" test "$setup_exit" = 0

echo "== the installed tree"
while read -r installed_name medium_name; do
    check "installed: $installed_name, as on the medium" \
        cmp -s "$installed/$installed_name" "$medium/CAB/$medium_name"
done <<'END'
Vorkalindex.EXE Vorkalindex.dat
Uninstall.EXE uninstall.dat
readme.txt readme.txt
docs/guide.txt docs/guide.txt
docs/راهنما.txt docs/راهنما.txt
data/tables/words.dat data/tables/words.dat
END
check "installed: the empty folder data/cache" test -d "$installed/data/cache"
check "left out: the empty file" test ! -e "$installed/data/empty.dat"
check "left out: the hidden file" test ! -e "$installed/.hidden-notes.txt"
check "left out: the shipped .dat names" \
    test ! -e "$installed/Vorkalindex.dat" -a ! -e "$installed/uninstall.dat"
check "INSTALL.CFG byte for byte" cmp -s "$installed/INSTALL.CFG" "$in/INSTALL.CFG"

echo "== the library, in the 32-bit system folder, registered"
system32="$(drive_c)/windows/system32"
check "sample_library.dll in system32, as on the medium" \
    cmp -s "$system32/sample_library.dll" "$medium/System/sample_library.dll"
read_key 'HKCU\Software\VorkalindexSample'
registered=$(value_of Registered)
check "its registration ran from system32" \
    same_text "${registered,,}" 'reg_sz    c:\windows\system32\sample_library.dll'

echo "== the font"
font=NotoNaskhArabic-Regular.ttf
check "$font in the Fonts folder, as on the medium" \
    cmp -s "$(drive_c)/windows/Fonts/$font" "$medium/Fonts/$font"
for table in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Fonts' \
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'; do
    read_key "$table"
    check "its value in $table" same_text "$(value_of 'Noto Naskh Arabic (TrueType)')" \
        "REG_SZ    $font"
done

echo "== the uninstall entry"
# What Windows shows as the size: the product tree's files that are installed, in KiB rounded up.
bytes=$(find "$medium/CAB" -type f ! -name '.*' -printf '%s\n' | awk '{ s += $1 } END { print s }')
size=$(printf '0x%x' $(((bytes + 1023) / 1024)))
read_key "$UNINSTALL_KEY"
while IFS='|' read -r name expected; do
    check "uninstall value $name" same_text "$(value_of "$name")" "$expected"
done <<END
UninstallString|REG_SZ    C:\\Vorkalindex\\Uninstall.exe
MainProgram|REG_SZ    C:\\Vorkalindex\\Vorkalindex.exe
DisplayName|REG_SZ    Vorkalindex
Publisher|REG_SZ    Quentor Organization
Author|REG_SZ    Lorvendin
DisplayIcon|REG_SZ    C:\\Vorkalindex\\Vorkalindex.EXE
InstallLocation|REG_SZ    C:\\Vorkalindex
EstimatedSize|REG_DWORD    $size
END

echo "== the shortcuts"
check "a desktop shortcut and a Start-menu shortcut in its group" \
    test "$(product_links | wc -l)" -eq 2 -a "$(product_links | grep -c /Tolvenmarkhesti/)" -eq 1
mkdir -p "$out/links"
product_links | while read -r link; do
    case $link in
    */Tolvenmarkhesti/*) cp "$link" "$out/links/start-menu.lnk" ;;
    *) cp "$link" "$out/links/desktop.lnk" ;;
    esac
done

echo "== the second start launches the product"
start_setup "$medium"
shown=""
deadline=$((SECONDS + 120))
while kill -0 "$setup_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    for title in "$TITLE_WELCOME" "$TITLE_DESTINATION" "$TITLE_QUIT"; do
        [ -n "$(visible_window "$title")" ] && shown=$title
    done
    sleep 0.5
done
shot 04-second-start
check "no screen is shown" test -z "$shown"
wait_setup_exit 60
check "the second run ends with exit code 0" test "$setup_exit" = 0
launched="$installed/launched.txt"
wait_until 60 test -s "$launched"
check "the installed program was started in its folder" \
    same_text "$(cat "$launched" 2>/dev/null)" 'C:\Vorkalindex'
finish
