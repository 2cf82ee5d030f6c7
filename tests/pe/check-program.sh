#!/usr/bin/env bash
# Checks the shipped program: a 32-bit PE for the Windows GUI subsystem, marked to load on
# Windows XP (5.01) and later, with the loader's protections switched on, importing only
# Windows' own system libraries and from them only functions that Windows XP SP3 exports.
set -euo pipefail
exe=${1:?usage: check-program.sh setup.exe}
xp_exports=$(dirname "$0")/xp-sp3-exports.txt
passed=0
failed=0

# Counts one check: it passes when it names no problem.
check() {
    local name=$1 problems=$2
    if [ -z "$problems" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL: $name"
        sed 's/^/    /' <<<"$problems"
        failed=$((failed + 1))
    fi
}

header=$(i686-w64-mingw32-objdump -f "$exe")
headers=$(i686-w64-mingw32-objdump -p "$exe")
field() { awk -v name="$1" '$1 == name {print $2; exit}' <<<"$headers"; }

# Every imported function as DLL!Function (DLL!#ordinal when imported by number), read from the
# import tables only.
imports=$(awk '
    /^The Import Tables/ {in_imports = 1; next}
    /^[^ \t]/ {in_imports = 0}
    in_imports && /DLL Name:/ {dll = $3; next}
    in_imports && dll != "" && /^\t[0-9a-f]+\t +[0-9]+ / {
        print dll "!" ($3 == "<none>" ? "#" $2 : $3)
    }' <<<"$headers")
dlls=$(awk '/DLL Name:/ {print $3}' <<<"$headers")

check "not a 32-bit PE" "$(grep -q "file format pei-i386" <<<"$header" || echo "$header")"

check "not a Windows GUI program" "$(grep -q "^Subsystem.*00000002" <<<"$headers" ||
    grep "^Subsystem" <<<"$headers")"

# XP's loader refuses a program marked for a later Windows; 5.01 is XP itself.
versions=""
for name in MajorOSystemVersion MinorOSystemVersion MajorSubsystemVersion MinorSubsystemVersion; do
    value=$(field "$name")
    expected=5
    [[ $name == Minor* ]] && expected=1
    [ "$value" = "$expected" ] || versions+="$name is ${value:-missing}, wanted $expected"$'\n'
done
check "not marked for Windows XP (5.01)" "${versions%$'\n'}"

characteristics=$((16#$(field DllCharacteristics)))
flags=""
for flag in DYNAMIC_BASE:0x40 NX_COMPAT:0x100 NO_SEH:0x400 TERMINAL_SERVER_AWARE:0x8000; do
    ((characteristics & ${flag#*:})) || flags+="${flag%:*} is not set"$'\n'
done
check "loader protections missing from DllCharacteristics" "${flags%$'\n'}"

# Without its relocations the loader cannot move the image, whatever DYNAMIC_BASE says.
relocations=""
grep -q "relocations stripped" <<<"$headers" && relocations+="relocations stripped"$'\n'
awk '$1 == "Entry" && $2 == "5" && $4 != "00000000" {found = 1} END {exit !found}' \
    <<<"$headers" || relocations+="no base relocation directory"$'\n'
check "relocations not kept" "${relocations%$'\n'}"

allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|OLE32|OLEAUT32|msvcrt|ntdll)\.dll$'
check "imports libraries other than Windows' own" "$(grep -viE "$allowed" <<<"$dlls" || true)"

# Loading these with the program delays its first screen, which needs none of them; the program
# loads them on first use instead.
check "imports libraries it loads on first use" "$(grep -iE '^(SHELL32|OLE32|OLEAUT32)\.dll$' \
    <<<"$dlls" || true)"

# Library names compare regardless of case, as the loader compares them.
check "imports functions that Windows XP SP3 does not export" "$(awk '
    NR == FNR {
        sub(/#.*/, ""); gsub(/[ \t]/, "")
        if ($0 != "") {split($0, part, "!"); exported[tolower(part[1]) "!" part[2]] = 1}
        next
    }
    $0 != "" {split($0, part, "!"); if (!((tolower(part[1]) "!" part[2]) in exported)) print}
' "$xp_exports" - <<<"$imports")"

# Delay-loaded imports would reach the system without passing the list above.
check "has delay-loaded imports" "$(awk '$1 == "Entry" && $2 == "d" && $4 != "00000000"' \
    <<<"$headers")"

echo "$exe: $(stat -c %s "$exe") bytes, $(wc -l <<<"$imports") functions from: $(paste -sd " " <<<"$dlls")"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
