#!/usr/bin/env bash
# Builds every benchmark of bench/ and prints one table: each figure beside its limit, measured in the same
# run (BM_X against BM_X_Limit), and their ratio.
#   scripts/bench.sh [REGEX]      only the benchmarks whose name matches REGEX
# LUMEKO_BUILD_DIR picks the build folder (default build/); the build is RelWithDebInfo, as shipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${LUMEKO_BUILD_DIR:-build}"
jobs="${LUMEKO_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs" --target bench/all
mapfile -t programs < <(find "$build/bench" -type f -executable -name '*_bench' ! -path '*/CMakeFiles/*' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "bench: no benchmark programs under $build/bench" >&2; exit 1; }
exec python3 scripts/bench_table.py --filter "${1:-}" --json "$build/bench-table.json" "${programs[@]}"
