#!/usr/bin/env bash
# The ring of the shipped bytes: the 32-bit setup.exe of a Windows build folder, run in an
# emulated 32-bit PC (qemu, Debian i386, 32-bit Wine) through a whole installation of the
# sample medium and a second start, and the 32-bit build of the Win32 layer tests. The system
# is prepared once per machine (prepare.sh) and kept outside the repository; every run boots
# it with its changes dropped afterwards. Where this machine cannot emulate or prepare it, the
# ring says why and counts itself skipped.
# Usage: run.sh [BUILD_DIR [TESTS_BUILD_DIR]], defaulting to build/win32 and build/i686-tests.
# The screens, the shortcuts and the logs go to TESTS_BUILD_DIR/ring.
#        run.sh --prepare   prepares the system only, so that it can be made while other work
#                           runs; exits 0 once it is there, 77 when the ring is to be skipped
#                           and 1 when the preparation failed, the ring's count printed then.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/i686/machine.sh"
prepare_only=0
if [ "${1:-}" = --prepare ]; then
    prepare_only=1
    shift
fi

skip() {
    echo "skipped: $1"
    echo "0 passed, 0 failed, 1 skipped"
    [ $prepare_only -eq 1 ] && exit 77
    exit 0
}

command -v qemu-system-i386 >/dev/null || skip "qemu-system-i386 is not installed"

# One preparation at a time; a run waits for the one under way.
cache=$(system_cache)
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
system=$(system_dir)
if [ ! -d "$system" ]; then
    for tool in debootstrap mke2fs cpio; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    echo "preparing the emulated 32-bit system in $system (once per machine)"
    started=$SECONDS
    status=0
    "$repo/tests/i686/prepare.sh" "$system" >"$cache/prepare.log" 2>&1 || status=$?
    if [ $status -eq 3 ]; then
        skip "$(tail -n 1 "$cache/prepare.log")"
    elif [ $status -ne 0 ]; then
        tail -n 20 "$cache/prepare.log"
        echo "FAILED: preparing the emulated 32-bit system (see $cache/prepare.log)"
        echo "0 passed, 1 failed, 0 skipped"
        exit 1
    fi
    echo "prepared in $((SECONDS - started)) s"
    # Systems of earlier recipes are of no more use.
    find "$cache" -mindepth 1 -maxdepth 1 -type d ! -path "$system" -exec rm -rf {} +
fi
[ $prepare_only -eq 1 ] && exit 0

build=$(realpath "${1:-$repo/build/win32}")
tests_build=$(realpath -m "${2:-$repo/build/i686-tests}")
out="$tests_build/ring"

# The run's input: the scripts, the release of the build's sample medium, the 32-bit Win32
# layer tests.
rm -rf "$out"
input="$out/input"
mkdir -p "$input/win32-tests" "$input/tests/e2e" "$input/assets"
cp "$repo/tests/i686/guest-test.sh" "$input/main.sh"
cp "$repo/tests/i686/guest-install.sh" "$repo/tests/i686/guest-win32.sh" \
    "$repo/tests/engine/fixtures/INSTALL.CFG" "$input/"
# The end-to-end tests' helpers, with the screens' geometry where they look for it.
cp "$repo/tests/e2e/lib.sh" "$input/tests/e2e/"
cp "$repo/assets/geometry.txt" "$input/assets/"
# The shipped bytes are a release: the sample medium as the release tool makes it, its
# setup.exe carrying the list of the medium's files that the installation checks.
"$repo/tools/sample-medium.sh" "$build" "$out/sample-medium" >/dev/null
cp -R "$repo/packaging/winget" "$out/manifest"
python3 "$repo/tools/make_release.py" "$out/sample-medium" "$out/release" \
    --manifest "$out/manifest" >"$out/release.log" 2>&1 || {
    cat "$out/release.log"
    echo "FAILED: the release tool could not make the release of the sample medium"
    echo "0 passed, 1 failed, 0 skipped"
    exit 1
}
mv "$out/release/medium" "$input/medium"
if [ -f "$tests_build/tests/win32/win32_tests.exe" ]; then
    # The programs with every fixture beside them, without what only the build needs.
    tar -C "$tests_build/tests/win32" --exclude=./CMakeFiles --exclude='*.cmake' \
        --exclude=Makefile --exclude='*.dll.a' -cf - . | tar -C "$input/win32-tests" -xf -
fi

echo "booting the emulated 32-bit system"
started=$SECONDS
boot_status=0
boot_machine "$system" "$input" "$out" "$out/console.log" 1500 snapshot || boot_status=$?
echo "ran in $((SECONDS - started)) s"
results="$out/out/results.log"
[ -f "$results" ] && cat "$results"

# The shortcuts, read here by a reader of .lnk files independent of Wine.
host_checks=()
link_check() { # link_check FILE FIELD VALUE
    local got
    got=$(lnkinfo "$1" 2>/dev/null | sed -nE "s/^[[:space:]]*$2[[:space:]]*: (.*)$/\1/p" | tr -d '\r')
    if [ "$got" = "$3" ]; then
        host_checks+=("  ok: $(basename "$1"): $2 $3")
    else
        host_checks+=("  FAILED: $(basename "$1"): $2 $3 (got \"$got\")")
    fi
}
for link in desktop start-menu; do
    file="$out/out/links/$link.lnk"
    [ -f "$file" ] || continue
    link_check "$file" "Local path" 'C:\Vorkalindex\Vorkalindex.EXE'
    link_check "$file" "Working directory" 'C:\Vorkalindex'
done
[ ${#host_checks[@]} -gt 0 ] && printf '%s\n' "${host_checks[@]}"

for screen in "$out"/out/screens/*.xwd; do
    [ -f "$screen" ] && convert "xwd:$screen" "${screen%.xwd}.png" 2>/dev/null && rm -f "$screen"
done

all=$(
    cat "$results" 2>/dev/null
    printf '%s\n' "${host_checks[@]}"
)
passed=$(grep -c '^  ok: ' <<<"$all")
failed=$(grep -c '^  FAILED: ' <<<"$all")
skipped=$(grep -c '^  skipped: ' <<<"$all")
if [ $boot_status -ne 0 ] || [ "$(cat "$out/out/exit-status" 2>/dev/null)" != 0 ]; then
    echo "FAILED: the emulated run did not end cleanly (status $boot_status, see $out/console.log)"
    failed=$((failed + 1))
fi
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
