#!/usr/bin/env bash
# Prints what an installation left in the current Wine prefix: the product tree, the files it
# put into the system and fonts folders, the shortcuts, and the registry entries.
set -uo pipefail
drive_c="$WINEPREFIX/drive_c"
echo "== product folder C:\\Vorkalindex"
(cd "$drive_c" && find Vorkalindex -printf '%y %10s  %p\n' 2>/dev/null | sort -k3) ||
    echo "(none)"
echo "== system and fonts folders"
ls -l "$drive_c/windows/system32/sample_library.dll" "$drive_c"/windows/Fonts/Noto* 2>/dev/null
echo "== shortcuts"
find "$drive_c/users" -name '*.lnk' -newer "$drive_c/windows/win.ini" 2>/dev/null
echo "== uninstall entry"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorkalindex' 2>/dev/null | tr -d '\r'
echo "== font tables"
for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Fonts' \
           'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'; do
    wine reg query "$key" 2>/dev/null | tr -d '\r' | grep -i noto
done
