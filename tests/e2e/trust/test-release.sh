#!/usr/bin/env bash
# The release of the sample medium: the release tool's checks with this build's setup.exe, then
# a release made and signed with a throw-away certificate, whose setup.exe (carrying the list
# in its .vkmed section) installs the product under Wine with /quiet and exit code 0: Wine's
# loader takes the extended, signed image. The medium gains a file of four and a half chunks of
# the list's digest, so the tool's digest of a large file is checked by the program's, with
# chunks hashed on both of the copy's threads and a short last one.
set -uo pipefail
source "$(dirname "$0")/../lib.sh"
medium=$1 work=$2 screens=$3
root=$(cd "$(dirname "$0")/../../.." && pwd)

for tool in osslsigncode openssl; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
rm -rf "$work"
mkdir -p "$work" "$screens"

check "the release tool's checks pass with this build's setup.exe" \
    python3 "$root/tests/packaging/check_release.py" "$E2E_BUILD/setup.exe"

openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Vorkalindex test publisher" \
    -addext extendedKeyUsage=codeSigning -days 2 -keyout "$work/key.pem" \
    -out "$work/cert.pem" >/dev/null 2>&1
cp -R "$root/packaging/winget" "$work/manifest"
cp -R "$medium" "$work/medium"
head -c $((9 << 19)) /dev/urandom >"$work/medium/CAB/large.dat"
make_release() {
    python3 "$root/tools/make_release.py" "$work/medium" "$work/release" --certificate \
        "$work/cert.pem" --key "$work/key.pem" --manifest "$work/manifest" >/dev/null
}
release=$work/release/medium
verified() { osslsigncode verify -CAfile "$work/cert.pem" -in "$release/setup.exe" >/dev/null; }
check "the release tool makes a signed release of the sample medium" make_release
check "osslsigncode verifies the release setup.exe" verified

new_prefix "$work"
settle_display
before=$(visible_windows)
start_setup_with "$release" /quiet '/dir=C:\Apps\Vorkalindex' '/log=C:\setup.log'
shown=$(windows_shown_until_exit "$before" 180)
wait_setup_code 5
cp "$(drive_c)/setup.log" "$screens/setup.log" 2>/dev/null
check "the release setup.exe starts and /quiet ends with exit code 0 ($setup_code)" \
    test "$setup_code" = 0
check "no window was shown" test -z "$shown"
check "the product is installed from the release medium" \
    test -s "$(drive_c)/Apps/Vorkalindex/Vorkalindex.EXE"
check "the large file is installed with its bytes" \
    cmp -s "$work/medium/CAB/large.dat" "$(drive_c)/Apps/Vorkalindex/large.dat"
finish
