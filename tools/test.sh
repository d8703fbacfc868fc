#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test and fuzzes the state reader
# (what CI runs). Tests that open windows get a virtual display.
#   bash tools/test.sh            everything
#   bash tools/test.sh --quick    build and run the tests only, for everyday use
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

jobs=$(nproc)
if [ -n "${DISPLAY:-}" ]; then
    ctest --test-dir build --output-on-failure -j "$jobs"
else
    xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir build --output-on-failure -j "$jobs"
fi

if ! $quick; then
    # The plug-in state reader against random and hostile bytes, for about a minute.
    bash tools/fuzz.sh 60
fi
