#!/bin/sh
# Runs the Win32 layer tests of a 64-bit Windows build under Wine, in a fresh prefix of its own.
#
#   tests/win32/run-under-wine.sh BUILD_DIR [ctest arguments...]
#
# BUILD_DIR is a build configured with cmake/mingw-x86_64.cmake and -DBUILD_TESTING_WIN32=ON.
# The prefix, with its own HOME, lives in BUILD_DIR/wine and is made anew on every run; one
# wineserver serves the whole run and is ended afterwards. Where this script may mount file
# systems, the fault tests get drives of their own (below), unmounted again at the end.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [ctest arguments...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift

wine_root="$build/wine"
export WINEPREFIX="$wine_root/prefix"
# A server left from an earlier run of this prefix would outlive the folder it serves.
if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
fi
rm -rf "$wine_root"

# The fault tests' own drives (FaultsWin32Test), where the machine lets this script mount file
# systems: X:, a tmpfs of 2 MiB that fills up and whose medium the tests can take out and put
# in again, its root writable by its owner only (a tmpfs's root is writable by all by default,
# and Wine folds what such a root hands down into the protected list the run gives its held
# destination, which then reads as changeable by everyone: see TrustTest); Y:, a read-only
# ext2 disc image with a damaged block inside CAB\docs\big.bin. Without them those tests are
# skipped, and say why.
drives="$build/fault-drives"
small="$drives/small"
damaged="$drives/damaged"
control="$drives/control"
watcher=
unmount_all() {
    for point in "$small" "$damaged"; do
        while mountpoint -q "$point" 2>/dev/null; do
            umount "$point" 2>/dev/null || umount -l "$point" || break
        done
    done
}
unmount_all # a run that was killed may have left them
rm -rf "$drives"
mkdir -p "$wine_root/home"
export HOME="$wine_root/home"
export WINEDEBUG=-all
# No offer to install Mono or Gecko, and no desktop menu entries for the links the tests make
# (the menu builder would also keep their scratch folders busy).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

end_run() {
    if [ -n "$watcher" ]; then
        kill "$watcher" 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
    unmount_all
    rm -f "$WINEPREFIX/dosdevices/x:" "$WINEPREFIX/dosdevices/y:" "$WINEPREFIX/dosdevices/w:"
}
trap end_run EXIT
trap 'exit 130' INT TERM
# A step of the prefix's preparation that fails says which, instead of ending the run unexplained.
fail() {
    echo "run-under-wine.sh: $*" >&2
    exit 1
}
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make the prefix $WINEPREFIX"
wineserver -w   # the prefix is complete once its first server has ended
# W:, a folder that Wine is told is a CD-ROM drive: its file system keeps no access lists
# (AccessListTest). Drives are read when Wine's services start, so it is set before they do.
mkdir -p "$drives/no-acls"
ln -sfn "$drives/no-acls" "$WINEPREFIX/dosdevices/w:"
wine reg add 'HKLM\Software\Wine\Drives' /v w: /d cdrom /f >/dev/null 2>&1 ||
    fail "the drive W: could not be declared a CD-ROM drive"
wineserver -w
export VORKAL_NO_ACL_DRIVE=W:
wineserver -p   # then one server stays up between the test programs
# Wine's own service processes start with the first program and outlive it. Started here, away
# from ctest's pipes, so that no test program's output stays open after it ends.
wine cmd /c exit >/dev/null 2>&1 || fail "Wine's first program in the prefix did not run"

# Answers the tests' requests to take the small drive's medium out ("eject": its file system is
# detached) and to put a fresh, empty one in ("insert"). A request is a file named after its
# action in the control folder; the answer, empty or the error, is written to <action>.done.
# It stops with this script, also when that is killed outright.
serve_drive_requests() {
    while kill -0 $$ 2>/dev/null; do
        for action in eject insert; do
            [ -e "$control/$action" ] || continue
            if [ "$action" = eject ]; then
                result=$(umount -l "$small" 2>&1) || true
            elif mountpoint -q "$small"; then
                result="the drive holds a medium"
            else
                result=$(mount -t tmpfs -o size=2m,mode=0755 vorkal-small "$small" 2>&1) || true
            fi
            rm -f "$control/$action"
            printf '%s' "$result" >"$control/$action.part"
            mv "$control/$action.part" "$control/$action.done"
        done
        sleep 0.1
    done
}

# The disc image: a medium whose big.bin has block 100 of 147 (bytes from 102400 on) mapped
# beyond the end of the disc through the file's indirect block, so that reading there fails
# with an input/output error while the blocks before it read whole.
make_damaged_disc() {
    image="$drives/image"
    mkdir -p "$image/CAB/docs"
    head -c 1500 /dev/urandom >"$image/CAB/a.txt"
    head -c 150000 /dev/urandom >"$image/CAB/docs/big.bin"
    head -c 2500 /dev/urandom >"$image/CAB/docs/readme.txt"
    head -c 70000 /dev/urandom >"$image/CAB/z.bin"
    truncate -s 4M "$drives/damaged.img"
    mkfs.ext2 -q -F -b 1024 -d "$image" "$drives/damaged.img" &&
        indirect=$(debugfs -R "stat /CAB/docs/big.bin" "$drives/damaged.img" 2>/dev/null |
            sed -n 's/.*(IND):\([0-9]*\).*/\1/p') &&
        [ -n "$indirect" ] &&
        printf '\377\377\377\017' | dd of="$drives/damaged.img" bs=1 conv=notrunc status=none \
            seek=$((indirect * 1024 + (100 - 12) * 4)) &&
        mount -t ext2 -o ro,loop "$drives/damaged.img" "$damaged"
}

mkdir -p "$small" "$damaged" "$control"
if reason=$(mount -t tmpfs -o size=2m,mode=0755 vorkal-small "$small" 2>&1); then
    ln -sfn "$small" "$WINEPREFIX/dosdevices/x:"
    export VORKAL_SMALL_DRIVE=X:
    export VORKAL_DRIVE_CONTROL="Z:$(printf '%s' "$control" | tr / '\\')"
    serve_drive_requests &
    watcher=$!
    echo "fault drives: X: is a tmpfs of 2 MiB"
else
    export VORKAL_SMALL_DRIVE_MISSING="tmpfs cannot be mounted here: $reason"
    echo "fault drives: $VORKAL_SMALL_DRIVE_MISSING"
fi
if reason=$(make_damaged_disc 2>&1); then
    ln -sfn "$damaged" "$WINEPREFIX/dosdevices/y:"
    export VORKAL_DAMAGED_DRIVE=Y:
    echo "fault drives: Y: is a damaged disc image"
else
    export VORKAL_DAMAGED_DRIVE_MISSING="the damaged disc image cannot be made or mounted here: $reason"
    echo "fault drives: $VORKAL_DAMAGED_DRIVE_MISSING"
fi

# A folder that exists but cannot be listed (FileSystemTest): one without read permission.
# The superuser reads every such folder, and the kernel's folders that refuse even it
# (/proc/1/map_files) Wine 8 lists as read whole.
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$drives/unreadable" && chmod 000 "$drives/unreadable"
    export VORKAL_UNREADABLE_FOLDER="Z:$(printf '%s' "$drives/unreadable" | tr / '\\')"
else
    export VORKAL_UNREADABLE_FOLDER_MISSING="the superuser runs the tests and reads every folder \
(Wine 8 lists a folder the kernel refuses even to it as read whole)"
fi

# Entries of another owner and one anyone may change (TrustTest): a file and a folder given to
# another Unix user, which Wine reads as another account's, and a file every Unix user may write.
trust="$WINEPREFIX/drive_c/vorkal-trust"
mkdir -p "$trust/other-owner"
printf 'other' >"$trust/other-owner.txt"
printf 'all' >"$trust/writable-by-all.txt"
chmod 666 "$trust/writable-by-all.txt"
if reason=$(chown nobody "$trust/other-owner.txt" "$trust/other-owner" 2>&1); then
    export VORKAL_TRUST_FOLDER='C:\vorkal-trust'
else
    export VORKAL_TRUST_FOLDER_MISSING="no file can be given to another Unix user here: $reason"
fi

status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?
exit $status
