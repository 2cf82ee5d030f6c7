#!/bin/sh
# Wine 8 keeps no access lists on files, so what the product folder is given cannot be read
# back there. This test runs the protectfolder fixture under Wine's traces and checks the calls
# it makes:
# - the folder's creating call (NtCreateFile, FILE_CREATE) carries a security descriptor;
# - each access list is built by SetEntriesInAclW with three entries (full control twice, read
#   and execute once, each by a security identifier, set, inherited by folders and files below);
# - the folder is then opened as itself (not following links, as a folder) without delete
#   sharing, and SetSecurityInfo is called on that handle, as a file, with the owner, the access
#   list and its protection from above, the owner being the administrators' identifier (the
#   list's second entry); SetNamedSecurityInfoW, which would act on whatever the name leads to,
#   is never called.
# SetSecurityInfo leaves no trace of its own; Wine's relay trace, limited to the calls of
# interest, prints it with its arguments.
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
relay_key='HKCU\Software\Wine\Debug'
trap 'rm -rf "$folder"; wine reg delete "$relay_key" /v RelayInclude /f >/dev/null 2>&1 || true' EXIT
wine reg add "$relay_key" /v RelayInclude /f \
    /d 'advapi32.SetSecurityInfo;advapi32.SetNamedSecurityInfoW' >/dev/null 2>&1

status=0
trace=$(WINEDEBUG=-all,trace+advapi,trace+file,+relay wine "$program" "C:\\$name" 2>&1 >/dev/null) ||
    status=$?
if [ $status -ne 0 ]; then
    echo "protectfolder failed with exit code $status"
    printf '%s\n' "$trace" | grep -E "$name|SecurityInfo|SetEntriesInAclW" || true
    exit 1
fi

# One line per call: the entries' fields are joined to the line of their index.
calls=$(printf '%s\n' "$trace" | awk '
    /^[0-9a-f]+:/ { if (line != "") print line; line = $0; next }
    /^[ \t]/ { gsub(/^[ \t]+/, ""); line = line " " $0; next }
    END { if (line != "") print line }')

fail() {
    printf 'FAILED: %s\n' "$1"
    printf '%s\n' "$calls" |
        grep -E "SetEntriesInAclW|SecurityInfo|NtCreateFile.*$name|CreateFileW" || true
    exit 1
}

# NtCreateFile prints the descriptor's address as sec=, "(nil)" for none; disp=2 is FILE_CREATE.
creating=$(printf '%s\n' "$calls" |
    grep "NtCreateFile .*name=L\"\\\\\\\\??\\\\\\\\C:\\\\\\\\$name\" .* disp=2 " || true)
[ -n "$creating" ] || fail "no creating call (FILE_CREATE) for C:\\$name"
[ "$(printf '%s\n' "$creating" | wc -l)" -eq 1 ] || fail "C:\\$name was created more than once"
case "$creating" in
*"sec=(nil)"*) fail "the folder's creating call carries no security descriptor" ;;
*" sec=0x"*) ;;
*) fail "the creating call shows no sec= field" ;;
esac

# Every list built: three entries each, in order.
lists=$(printf '%s\n' "$calls" | grep -c 'SetEntriesInAclW [0-9] ' || true)
[ "$lists" -ge 1 ] || fail "SetEntriesInAclW was not called"
entries=$(printf '%s\n' "$calls" | grep -c 'SetEntriesInAclW \[[0-9]\]:' || true)
[ "$entries" -eq $((lists * 3)) ] || fail "$lists lists were given $entries entries, not 3 each"
entry() { # entry INDEX: that entry of the last list built, the one the held folder is given
    printf '%s\n' "$calls" | grep "SetEntriesInAclW \[$1\]:" | tail -n 1
}
for index in 0 1 2; do
    printf '%s\n' "$calls" | grep "SetEntriesInAclW \[$index\]:" | while read -r line; do
        for field in "grfAccessMode = 2" "grfInheritance = 0x3" "TrusteeForm = 0"; do
            case "$line" in
            *"$field"*) ;;
            *) fail "entry $index lacks \"$field\" (set, inherited below, by identifier)" ;;
            esac
        done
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

# The held handle: opened existing (creation 3), with backup semantics and without following
# links (attributes 0x2200000), sharing reading and writing only.
open_line=$(printf '%s\n' "$calls" | grep -n "CreateFileW L\"C:\\\\\\\\$name\" " | tail -n 1)
[ -n "$open_line" ] || fail "the folder was not opened by CreateFileW"
case "$open_line" in
*"FILE_SHARE_DELETE"*) fail "the folder is held with delete sharing" ;;
*"FILE_SHARE_READ FILE_SHARE_WRITE  creation 3 attributes 0x2200000"*) ;;
*) fail "the folder is not held as itself, existing, sharing reading and writing only" ;;
esac
at=${open_line%%:*}
handle=$(printf '%s\n' "$calls" | tail -n +"$at" | grep -m 1 'CreateFileW returning' |
    sed -n 's/.*returning \([0-9A-Fa-f]*\).*/\1/p')
[ -n "$handle" ] || fail "the folder's handle is not in the trace"

# SE_FILE_OBJECT is 1; OWNER | DACL | PROTECTED_DACL is 0x80000005.
if printf '%s\n' "$calls" | grep -q 'Call advapi32.SetNamedSecurityInfoW'; then
    fail "SetNamedSecurityInfoW was called: the list is set by name"
fi
set_call=$(printf '%s\n' "$calls" | grep 'Call advapi32.SetSecurityInfo(' || true)
[ -n "$set_call" ] || fail "SetSecurityInfo was not called"
arguments=$(printf '%s\n' "$set_call" | tail -n 1 | sed -n 's/.*SetSecurityInfo(\([^)]*\)).*/\1/p')
set -- $(printf '%s\n' "$arguments" | tr ',' ' ')
[ $# -eq 7 ] || fail "SetSecurityInfo's arguments are not readable: $arguments"
same() { [ "$(printf '%d' "0x$1")" = "$(printf '%d' "0x$2")" ]; }
same "$1" "$handle" || fail "SetSecurityInfo was called on handle $1, not the held folder's ($handle)"
same "$2" 1 || fail "SetSecurityInfo was called for object type $2, not a file (1)"
same "$3" 80000005 || fail "SetSecurityInfo was given the flags $3, not OWNER | DACL | PROTECTED_DACL"
same "$4" "$administrators" || fail "the owner given ($4) is not the administrators' ($administrators)"
same "$6" 0 && fail "SetSecurityInfo was given no access list"
echo "C:\\$name is born with a descriptor and given the list through its held handle" \
    "(SetSecurityInfo on $handle with OWNER | DACL | PROTECTED_DACL, owner and list as built)"
