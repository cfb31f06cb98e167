#!/usr/bin/env bash
# Builds Loopsmith and starts the host simulator with an example model: the host loads the
# block, runs one simulation, and the block's window shows the recorded response. Without a
# display the same runs on Qt's offscreen platform and writes a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

model=${1:-examples/pt3_gain2.model}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/loopsmith-host --model "$model" --run
else
  mkdir -p out
  exec build/bin/loopsmith-host --model "$model" --run --screenshot "$PWD/out/loopsmith.png"
fi
