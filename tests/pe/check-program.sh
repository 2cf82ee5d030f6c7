#!/usr/bin/env bash
# Checks the shipped program: a 32-bit PE for the Windows GUI subsystem that imports only
# Windows' own system libraries (no compiler runtime DLLs beside it).
set -euo pipefail
exe=${1:?usage: check-program.sh setup.exe}
fail=0
header=$(i686-w64-mingw32-objdump -f "$exe")
grep -q "file format pei-i386" <<<"$header" || { echo "FAIL: not a 32-bit PE: $header"; fail=1; }
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q "Subsystem.*0002" <<<"$headers" ||
    { echo "FAIL: not a Windows GUI program"; fail=1; }
allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|OLE32|OLEAUT32|msvcrt)\.dll$'
while read -r dll; do
    if ! echo "$dll" | grep -qiE "$allowed"; then
        echo "FAIL: imports $dll"
        fail=1
    fi
done < <(echo "$headers" | awk '/DLL Name:/ {print $3}')
size=$(stat -c %s "$exe")
echo "$exe: $size bytes, imports: $(echo "$headers" | awk '/DLL Name:/ {printf "%s ", $3}')"
if [ $fail -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $fail
