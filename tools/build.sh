#!/usr/bin/env bash
# Configures and builds everything into build/ (Release). CMAKE_BUILD_PARALLEL_LEVEL sets the
# number of build jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
