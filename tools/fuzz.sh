#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a bounded time (default
# 60 s, or the first argument): the plug-in state reader against random and hostile bytes, then
# the MIDI learner's file reading against random and damaged MIDI files.
# Fails when a fuzzer finds a crash, a hang, a state that does not read back to itself or a note
# outside its loop; the input that did it is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S tests/fuzz -B build-fuzz -G Ninja > /dev/null
cmake --build build-fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

findings=build-fuzz/findings
mkdir -p "$findings"

# run <target> <max input bytes> <dictionary> <seed folder>
run() {
    local corpus="build-fuzz/corpus-$1"
    mkdir -p "$corpus"
    "build-fuzz/$1_artefacts/RelWithDebInfo/$1" \
        -max_total_time="$seconds" -max_len="$2" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$1-" -dict="$3" \
        "$corpus" "$4"
}

run vemla_state_fuzzer 16384 tests/fuzz/state.dict tests/fuzz/seeds
run vemla_midi_fuzzer 8192 tests/fuzz/midi.dict tests/fuzz/midi-seeds
