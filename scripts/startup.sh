#!/usr/bin/env bash
# Start-up time and peak memory of the game, headless: process start to the end of the first rendered frame.
#   scripts/startup.sh [RUNS] [SCENE] [OPTIONS]  (default 20 runs of "Home"; fails when the median is over
#   150 ms; OPTIONS go to startup.py, e.g. --full-save --goal-ms 100 for a player who has won every level)
# LUMEKO_BUILD_DIR picks the build folder (default build/); the build is RelWithDebInfo, as shipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${LUMEKO_BUILD_DIR:-build}"
jobs="${LUMEKO_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs" --target lumeko lumeko_fill_save
exec python3 scripts/startup.py "$build/app/lumeko" --runs "${1:-20}" --scene "${2:-Home}" "${@:3}"
