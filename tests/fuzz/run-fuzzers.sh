#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (FUZZ_SECONDS, 30 by
# default). A crash or a broken rule fails the script and leaves the input under build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DVORKAL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link" >/dev/null
cmake --build build/fuzz --target TextFileFuzz FontListFuzz GifImageFuzz -j"$(nproc)"
passed=0
failed=0
# The picture decoder starts from whole pictures, which random bytes would seldom reach.
mkdir -p build/fuzz/corpus-GifImageFuzz
cp tests/ui/fixtures/*.gif build/fuzz/corpus-GifImageFuzz/
for target in TextFileFuzz FontListFuzz GifImageFuzz; do
    corpus=build/fuzz/corpus-$target
    mkdir -p "$corpus"
    if (cd build/fuzz && ./tests/fuzz/$target -max_total_time="$seconds" -max_len=4096 \
            -print_final_stats=0 "../../$corpus" >"$target.log" 2>&1); then
        echo "$target: $(grep -Eo 'Done [0-9]+ runs' "build/fuzz/$target.log" | tail -1)"
        passed=$((passed + 1))
    else
        tail -30 "build/fuzz/$target.log"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
