#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then the fuzzers and the
# sanitizer builds. Tests that open windows get a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-dependencies.sh
bash tools/build.sh

jobs=$(nproc)
if [ -n "${DISPLAY:-}" ]; then
    ctest --test-dir build --output-on-failure -j "$jobs"
else
    xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir build --output-on-failure -j "$jobs"
fi

# The plug-in state reader and the MIDI learner's file reading against random and hostile
# bytes, for about a minute each.
bash tools/fuzz.sh 60

# The tests of the processor, state, rack, learning and sample bank again under the address
# and undefined-behaviour sanitizers, and the threaded ones under the thread sanitizer.
bash tools/sanitize.sh --subset
