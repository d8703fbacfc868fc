#!/usr/bin/env bash
# Builds the project under the sanitizers, each in a build folder of its own, and runs tests
# under them; any report fails it:
#   1. AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/): every test.
#   2. ThreadSanitizer (build-tsan/): the tests that run threads (the processor's real-time
#      and state tests, the rack, the sample bank).
# With --subset, step 1 builds and runs only the tests of the processor, the state, the rack,
# learning, the sample bank and the outside-data checks (CI on a small machine; see README).
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the number of build and test jobs
# (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

subset=false
[ "${1:-}" = "--subset" ] && subset=true

build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
here=$(pwd)

# -O1 keeps the sanitized builds quick to compile and their stacks readable.
configure() {
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
        -DVEMLA_BUILD_BENCHMARKS=OFF "-DVEMLA_SANITIZE=$2" > /dev/null
}

# A display whose settings daemon names the desktop's theme, so no test forks to ask for it
# (see tools/with-display.sh).
with_display() {
    bash "$here/tools/with-display.sh" "$@"
}

# Builds the test programs in a build folder and runs each one whole.
build_and_run() {
    local folder="$1"
    shift
    cmake --build "$folder" -j "$build_jobs" --target "$@"
    for program in "$@"; do
        echo "== $program"
        with_display "$(find "$here/$folder/tests" -type f -name "$program" | head -n 1)"
    done
}

# ---------------------------------------------------------------- address and undefined behaviour
export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$here/tools/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
configure build-asan "address,undefined"

if $subset; then
    build_and_run build-asan vemla_platform_tests vemla_state_tests vemla_processor_state_tests \
        vemla_processor_block_tests vemla_processor_parameter_tests vemla_processor_realtime_tests \
        vemla_processor_midi_tests vemla_learn_tests vemla_rack_tests vemla_bank_tests
else
    cmake --build build-asan -j "$build_jobs"
    with_display ctest --test-dir build-asan --output-on-failure -j "$test_jobs"
fi

# ---------------------------------------------------------------- threads
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tools/sanitize-threads.supp"
configure build-tsan "thread"
build_and_run build-tsan vemla_processor_realtime_tests vemla_processor_state_tests vemla_rack_tests vemla_bank_tests
