#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (FUZZ_SECONDS, 30 by
# default), as many at once as there are cores, so that each still has a core for its whole
# time. A crash or a broken rule fails the script and leaves the input under build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DVORKAL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link" >/dev/null
targets=(TextFileFuzz FontListFuzz GifImageFuzz)
cmake --build build/fuzz --target "${targets[@]}" -j"$(nproc)"
# The picture decoder starts from whole pictures, which random bytes would seldom reach.
mkdir -p build/fuzz/corpus-GifImageFuzz
cp tests/ui/fixtures/*.gif build/fuzz/corpus-GifImageFuzz/

fuzz() { # fuzz TARGET: the fuzzer's exit status
    local corpus=build/fuzz/corpus-$1
    mkdir -p "$corpus"
    cd build/fuzz && ./tests/fuzz/$1 -max_total_time="$seconds" -max_len=4096 \
        -print_final_stats=0 "../../$corpus" >"$1.log" 2>&1
}

declare -A pids
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    fuzz "$target" &
    pids[$target]=$!
done
passed=0
failed=0
for target in "${targets[@]}"; do
    if wait "${pids[$target]}"; then
        echo "$target: $(grep -Eo 'Done [0-9]+ runs' "build/fuzz/$target.log" | tail -1)"
        passed=$((passed + 1))
    else
        tail -30 "build/fuzz/$target.log"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
