#!/usr/bin/env bash
# Runs every end-to-end test of the wizard: setup.exe of a Windows build folder (the 64-bit
# one on these machines), started under Wine from the sample medium or from a bulk medium whose
# copy lasts seconds, in a fresh Wine prefix for each test. Without a display the runs go to
# Xvfb. Screenshots go to OUT/screens/e2e/<test>/.
# Usage: run-all.sh BUILD_DIR [OUT], OUT defaulting to the folder that holds BUILD_DIR.
set -uo pipefail
build=$(realpath "${1:?usage: run-all.sh BUILD_DIR [OUT]}")
out=$(realpath -m "${2:-$(dirname "$build")}")
here=$(cd "$(dirname "$0")" && pwd)
# The tests find the build's test programs here.
export E2E_BUILD="$build"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$build" "$out"
fi

medium="$out/e2e/medium"
rm -rf "$out/e2e" "$out/screens/e2e"
"$here/../../tools/sample-medium.sh" "$build" "$medium" >/dev/null
# Enough files for a copy that lasts seconds under Wine.
python3 "$here/../../tools/make_medium.py" "$out/e2e/bulk-medium" --setup "$build/setup.exe" \
    --bulk-files 10000 --bulk-folders 100 --bulk-size 4096 >/dev/null

passed=0
failed=0
skipped=0
for test in "$here"/test-*.sh; do
    name=$(basename "$test" .sh)
    echo "== $name"
    bash "$test" "$medium" "$out/e2e/$name" "$out/screens/e2e/$name"
    case $? in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;; # the test could not run here and said why
    *)
        failed=$((failed + 1))
        echo "FAILED: $name"
        ;;
    esac
done
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
