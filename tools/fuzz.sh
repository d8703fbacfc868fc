#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs the plug-in state reader
# against random and hostile bytes for a bounded time (default 60 s, or the first argument).
# Fails when the fuzzer finds a crash, a hang or a state that does not read back to itself;
# the input that did it is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S tests/fuzz -B build-fuzz -G Ninja > /dev/null
cmake --build build-fuzz -j "$(nproc)"

corpus=build-fuzz/corpus
findings=build-fuzz/findings
mkdir -p "$corpus" "$findings"

build-fuzz/vemla_state_fuzzer_artefacts/RelWithDebInfo/vemla_state_fuzzer \
    -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" -dict=tests/fuzz/state.dict \
    "$corpus" tests/fuzz/seeds
