#!/usr/bin/env bash
# Installs what the build needs, checks the C++ sources' format (clang-format --dry-run -Werror), builds
# everything and runs every test (CTest), runs clang-tidy (scripts/tidy.sh); then the quality gates:
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, clang), where a
# leak, an out-of-bounds access, a use after free or undefined behaviour fails the run, and each fuzz
# target for a short fixed time after replaying its kept regression inputs. The fuzz targets come from the
# same sanitizer build: one build less keeps CI within its time on two cores.
# Every gate runs even when an earlier one failed, so that one run shows them all; the exit status is 1
# when any failed. Extra arguments go to the first ctest.
# Between them, the programs alone are built as a packager would (Release, build-release/), and the web
# game is built and played in headless Chromium (scripts/test-web.sh).
# LUMEKO_BUILD_DIR, LUMEKO_RELEASE_BUILD_DIR and LUMEKO_ASAN_BUILD_DIR pick the build folders (default
# build/, build-release/ and build-asan/). For quick local runs: LUMEKO_SKIP_WEB=1 skips the web stage,
# LUMEKO_SKIP_SANITIZE=1 skips the sanitizer build and its tests (the fuzz targets then get a build of their
# own in build-fuzz/), LUMEKO_SKIP_FUZZ=1 the fuzzing; LUMEKO_FUZZ_SECONDS sets the time per fuzz target
# (default 20); LUMEKO_TIDY_BASE=main runs clang-tidy only on what changed since main.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
failed=()
# The processor time the finished child processes took so far (user and system), in whole seconds: beside
# a stage's time on the clock it tells a stage slowed by a busy machine from one that grew.
cpu_seconds() {
  local ticks
  ticks=$(awk '{print $16 + $17}' /proc/$$/stat 2>/dev/null) || { echo 0; return; }
  echo $((ticks / $(getconf CLK_TCK)))
}
# stage NAME COMMAND...: runs the command, records how long it took and whether it failed.
stage() {
  local name=$1 start=$SECONDS cpu status=0
  shift
  cpu=$(cpu_seconds)
  echo "== $name"
  "$@" || status=$?
  times+=("$(printf '%-18s %5d s %6d s cpu%s' "$name" $((SECONDS - start)) $(($(cpu_seconds) - cpu)) \
    "$([ $status -eq 0 ] || echo '   FAILED')")")
  [ $status -eq 0 ] || failed+=("$name")
  return $status
}
report() {
  echo "== stage times (on the clock, and the processor time of the stage's programs)"
  printf '  %s\n' "${times[@]}"
  printf '  %-18s %5d s %6d s cpu\n' "total" "$SECONDS" "$(cpu_seconds)"
  uptime
}
trap report EXIT

stage "dependencies" bash scripts/install-deps.sh
stage "format" bash scripts/check_format.sh || true
build="${LUMEKO_BUILD_DIR:-build}"
asan="${LUMEKO_ASAN_BUILD_DIR:-build-asan}"
jobs="$(nproc)"

stage "configure" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMEKO_WERROR=ON &&
  stage "build" cmake --build "$build" -j "$jobs" &&
  stage "ctest" ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || true
# clang-tidy with the checked-in .clang-tidy on the game folders, from the build's compile commands: every
# source (about 3 minutes on two cores), or with LUMEKO_TIDY_BASE=REF only what changed since REF.
[ -f "$build/compile_commands.json" ] && stage "tidy" env LUMEKO_TIDY_JOBS="$jobs" bash scripts/tidy.sh "$build" || true

# The web game, built with emscripten and played in headless Chromium against the desktop build's pictures.
# Its libraries come from a cache outside the checkout (scripts/web/build-libs.sh): a cold cache adds their
# build from Debian's sources. LUMEKO_SKIP_WEB=1 skips the stage.
if [ "${LUMEKO_SKIP_WEB:-0}" != 1 ]; then
  stage "web" bash scripts/test-web.sh "$build" || true
fi

# What a packager builds: the programs at -O3. Warnings stay warnings here: GCC 12 at -O3 warns falsely inside
# libstdc++'s string code (-Wrestrict, -Warray-bounds), and every other warning already stops the build above.
release="${LUMEKO_RELEASE_BUILD_DIR:-build-release}"
# The game's libraries compile in batches of sources here and in the sanitizer build (-DLUMEKO_BATCHED=ON:
# half the processor time); the first build above still compiles every source on its own.
stage "release configure" cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEKO_WERROR=OFF \
    -DLUMEKO_BUILD_TESTS=OFF -DLUMEKO_BUILD_BENCH=OFF -DLUMEKO_BATCHED=ON &&
  stage "release build" cmake --build "$release" -j "$jobs" --target lumeko lumeko-store || true

# The sanitizer runtimes' settings; tests/quality/lsan.supp says why each suppression is there.
export LSAN_OPTIONS="suppressions=$PWD/tests/quality/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"

fuzz="${LUMEKO_FUZZ_BUILD_DIR:-build-fuzz}"
if [ "${LUMEKO_SKIP_SANITIZE:-0}" != 1 ]; then
  # --fresh: a folder configured earlier with another compiler is set up again rather than refused.
  stage "asan configure" env CC=clang CXX=clang++ cmake --fresh -S . -B "$asan" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMEKO_WERROR=ON -DLUMEKO_SANITIZE=ON -DLUMEKO_FUZZ=ON -DLUMEKO_BUILD_BENCH=OFF \
      -DLUMEKO_BATCHED=ON &&
    stage "asan build" cmake --build "$asan" -j "$jobs" &&
    stage "asan ctest" ctest --test-dir "$asan" --output-on-failure -j "$jobs" || true
  fuzz="$asan"
elif [ "${LUMEKO_SKIP_FUZZ:-0}" != 1 ]; then
  stage "fuzz configure" env CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMEKO_WERROR=ON \
      -DLUMEKO_FUZZ=ON -DLUMEKO_BUILD_TESTS=OFF -DLUMEKO_BUILD_BENCH=OFF &&
    stage "fuzz build" cmake --build "$fuzz" -j "$jobs" || true
fi

if [ "${LUMEKO_SKIP_FUZZ:-0}" != 1 ] && [ -d "$fuzz/fuzz" ]; then
  stage "fuzz runs" env LUMEKO_FUZZ_BUILD_DIR="$fuzz" bash scripts/fuzz.sh "${LUMEKO_FUZZ_SECONDS:-20}" || true
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "test: failed: ${failed[*]}" >&2
  exit 1
fi
echo "test: every stage passed"
