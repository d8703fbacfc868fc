#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test, then the fuzzers and the
# sanitizer builds (what CI runs). Tests that open windows get a virtual display.
#   bash tools/test.sh            everything
#   bash tools/test.sh --quick    build and run the tests only, for everyday use
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the number of build and test jobs
# (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
    --quick) quick=true ;;
    "") ;;
    *) echo "usage: tools/test.sh [--quick]" >&2; exit 2 ;;
esac

if ! $quick; then
    bash tools/install-dependencies.sh
fi
bash tools/build.sh

bash tools/with-display.sh ctest --test-dir build --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

if ! $quick; then
    # The plug-in state reader and the MIDI learner's file reading against random and
    # hostile bytes, for about a minute each.
    bash tools/fuzz.sh 60

    # The tests of the processor, state, rack, learning and sample bank again under the
    # address and undefined-behaviour sanitizers, and the threaded ones under the thread
    # sanitizer.
    bash tools/sanitize.sh --subset
fi
