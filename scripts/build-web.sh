#!/usr/bin/env bash
# Builds the web game into build-web/: its libraries from Debian's sources (cached outside the checkout, see
# scripts/web/build-libs.sh), then the game with emscripten, then the page in build-web/site/ (the page,
# its manifest, icons and service worker beside the module). Serve it with scripts/serve-web.sh.
# LUMEKO_WEB_BUILD_DIR picks the build folder (default build-web); LUMEKO_WEB_JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/install-deps.sh
start=$SECONDS
# shellcheck source=scripts/web/toolchain.sh
source scripts/web/toolchain.sh
out="${LUMEKO_WEB_BUILD_DIR:-build-web}"
jobs="${LUMEKO_WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
# lap NAME: the time since the last lap, for the summary line at the end.
laps=()
lap_start=$start
lap() {
  laps+=("$1 $((SECONDS - lap_start)) s")
  lap_start=$SECONDS
}
lap toolchain

prefix="$(bash scripts/web/build-libs.sh | tail -1)"
lap libraries
# The game's objects are cached too (ccache around emscripten's compiler, paths taken relative to the
# checkout), so that a fresh clone, as CI has, compiles only what changed.
if command -v ccache >/dev/null; then
  export EM_COMPILER_WRAPPER=ccache CCACHE_DIR="$LUMEKO_WEB_CACHE/ccache" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-2G}"
fi
# The game's libraries in batches of sources (LUMEKO_BATCHED): emcc starts a Python program for every
# source, and few large ones halve the game's compile from a cold cache; an edit recompiles its batch.
# A configure of other libraries keeps their found paths in its cache (a library recipe changed, or its
# folder was removed): start that configure afresh, the objects stay in ccache.
if [ -f "$out/CMakeCache.txt" ] && [ "$(cat "$out/.libraries" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$out/CMakeCache.txt"
fi
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEKO_WERROR=ON -DLUMEKO_BATCHED=ON \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$out.configure.log" 2>&1 ||
  { cat "$out.configure.log" >&2; exit 1; }
rm -f "$out.configure.log"
echo "$prefix" >"$out/.libraries"
lap configure
cmake --build "$out" -j "$jobs" --target lumeko
lap game
python3 scripts/web/make_site.py "$out/app/web" "$out/site"
lap page
echo "build-web: $out/site is the page ($((SECONDS - start)) s: $(IFS=,; echo "${laps[*]}" | sed 's/,/, /g'))"
echo "build-web: serve it with: bash scripts/serve-web.sh"
