#!/usr/bin/env bash
# Installs what the build needs, builds the game and starts it in a window. Arguments go to the game
# (for example --headless --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${LUMEKO_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target lumeko
exec "$build/app/lumeko" "$@"
