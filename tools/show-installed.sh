#!/usr/bin/env bash
# Prints what an installation from MEDIUM left in the current Wine prefix: the product tree,
# the medium's system libraries and fonts in the Windows folders, the shortcuts, the uninstall
# entry and the font tables' values for the medium's fonts.
# Usage: show-installed.sh MEDIUM
set -uo pipefail
medium=${1:?usage: show-installed.sh MEDIUM}
drive_c="$WINEPREFIX/drive_c"

# The medium's files of one folder, list files left out.
medium_files() { # medium_files FOLDER LIST_NAME
    find "$medium/$1" -maxdepth 1 -type f ! -iname "$2" -printf '%f\n' 2>/dev/null | sort
}

echo "== product folder C:\\Vorkalindex"
(cd "$drive_c" && find Vorkalindex -printf '%y %10s  %p\n' 2>/dev/null | sort -k3) ||
    echo "(none)"
echo "== system folder"
medium_files System SYSTEM.TXT | while read -r name; do
    ls -l "$drive_c/windows/system32/$name"
done
echo "== fonts folder"
medium_files Fonts FONT.TXT | while read -r name; do
    ls -l "$drive_c/windows/Fonts/$name"
done
echo "== shortcuts"
# The desktop of a Wine prefix is a link to HOME or to HOME/Desktop.
find "$drive_c/users" "$HOME" -name '*.lnk' -newer "$drive_c/windows/win.ini" 2>/dev/null | sort
echo "== uninstall entry"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorkalindex' 2>/dev/null |
    tr -d '\r'
echo "== font tables"
for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Fonts' \
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'; do
    echo "$key"
    values=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
    medium_files Fonts FONT.TXT | while read -r name; do
        grep -F "REG_SZ    $name" <<<"$values" | grep -E "[ \\\\]$name\$"
    done
done
