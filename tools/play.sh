#!/usr/bin/env bash
# Installs what is missing, builds, installs VEMLA-DEMO.vst3 into ~/.vst3 and starts the
# standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-dependencies.sh
bash tools/build.sh --target VemlaDemo_VST3 VemlaDemo_Standalone

artefacts=build/VemlaDemo_artefacts/Release
mkdir -p ~/.vst3
rm -rf ~/.vst3/VEMLA-DEMO.vst3
cp -r "$artefacts/VST3/VEMLA-DEMO.vst3" ~/.vst3/

exec "$artefacts/Standalone/VEMLA-DEMO"
