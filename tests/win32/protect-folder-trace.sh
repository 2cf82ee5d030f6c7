#!/bin/sh
# Wine 8 keeps no access lists on files, so what the product folder is given cannot be read
# back there. This test runs the protectfolder fixture under Wine's trace of advapi32 and
# checks the calls it makes: SetEntriesInAclW with three entries (full control twice, read and
# execute once, each by a security identifier, set, inherited by folders and files below) and
# SetNamedSecurityInfoW on the folder's path, as a file, with the owner, the access list and
# its protection from above, the owner being the second entry's identifier (the
# administrators').
#
#   protect-folder-trace.sh PROTECTFOLDER_EXE
#
# Run by ctest inside the prefix of run-under-wine.sh; exit code 77 (skipped) outside one.
set -eu

if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "skipped: no Wine prefix to run in (run through run-under-wine.sh)"
    exit 77
fi
program=$1
name="vorkal-trace-$$"
folder="$WINEPREFIX/drive_c/$name"
mkdir "$folder"
trap 'rm -rf "$folder"' EXIT

status=0
trace=$(WINEDEBUG=-all,trace+advapi wine "$program" "C:\\$name" 2>&1 >/dev/null) || status=$?
if [ $status -ne 0 ]; then
    echo "protectfolder failed with exit code $status"
    printf '%s\n' "$trace"
    exit 1
fi

# One line per call: the entries' fields are joined to the line of their index.
calls=$(printf '%s\n' "$trace" | awk '
    /^[0-9a-f]+:trace:advapi:/ { if (line != "") print line; line = $0; next }
    /^[ \t]/ { gsub(/^[ \t]+/, ""); line = line " " $0; next }
    END { if (line != "") print line }')

fail() {
    printf 'FAILED: %s\n' "$1"
    printf '%s\n' "$calls" | grep -E 'SetEntriesInAclW|SetNamedSecurityInfoW' || true
    exit 1
}

entries=$(printf '%s\n' "$calls" | grep -c 'SetEntriesInAclW \[[0-9]\]:' || true)
[ "$entries" -eq 3 ] || fail "SetEntriesInAclW was given $entries entries, not 3"
entry() {
    printf '%s\n' "$calls" | grep "SetEntriesInAclW \[$1\]:"
}
for index in 0 1 2; do
    line=$(entry $index)
    for field in "grfAccessMode = 2" "grfInheritance = 0x3" "TrusteeForm = 0"; do
        case "$line" in
        *"$field"*) ;;
        *) fail "entry $index lacks \"$field\" (set, inherited below, by identifier)" ;;
        esac
    done
done
case "$(entry 0)$(entry 1)" in
*"grfAccessPermissions = 0x1f01ff"*"grfAccessPermissions = 0x1f01ff"*) ;;
*) fail "the system and the administrators do not both get full control (0x1f01ff)" ;;
esac
case "$(entry 2)" in
*"grfAccessPermissions = 0x1200a9"*) ;;
*) fail "users do not get read and execute (0x1200a9)" ;;
esac
administrators=$(entry 1 | sed -n 's/.*ptstrName = \([0-9A-Fa-f]*\).*/\1/p')

# SE_FILE_OBJECT is 1; OWNER | DACL | PROTECTED_DACL is 0x80000005, printed as a signed number.
set_call=$(printf '%s\n' "$calls" | grep 'SetNamedSecurityInfoW' || true)
[ -n "$set_call" ] || fail "SetNamedSecurityInfoW was not called"
expected="SetNamedSecurityInfoW L\"C:\\\\$name\" 1 -2147483643 $administrators 0000000000000000 "
case "$set_call" in
*"$expected"*) ;;
*) fail "SetNamedSecurityInfoW was not called on C:\\$name with the flags 0x80000005 and the administrators as owner (expected: $expected)" ;;
esac
dacl=$(printf '%s\n' "$set_call" | awk '{ print $(NF - 1) }')
[ "$dacl" != 0000000000000000 ] || fail "SetNamedSecurityInfoW was given no access list"
printf '%s\n' "SetNamedSecurityInfoW on C:\\$name with OWNER | DACL | PROTECTED_DACL, owner and list as built"
