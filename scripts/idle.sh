#!/usr/bin/env bash
# CPU share of the game in a window (a virtual X display) on Home left alone, Level 1 before Play, during
# play and on its results card.
#   scripts/idle.sh [SECONDS] [WxH]   (20 s a screen at 540x960 by default; fails over 1% of a core on a
#   static screen or 5% during play)
# LUMEKO_BUILD_DIR picks the build folder (default build/); the build is RelWithDebInfo, as shipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${LUMEKO_BUILD_DIR:-build}"
jobs="${LUMEKO_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs" --target lumeko lumeko-store
exec python3 scripts/idle.py "$build/app/lumeko" --seconds "${1:-20}" --size "${2:-540x960}"
