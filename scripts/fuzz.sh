#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/), replays every kept regression input, then fuzzes
# each target for a fixed time from its committed seed corpus.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 20 s, every target)
# New inputs the fuzzer finds stay in build-fuzz/corpus/<target>/ (not committed). A crash stops the run
# with the input in build-fuzz/artifacts/<target>/: fix the fault, then keep the input as
# fuzz/regressions/<target>/<short-name> so that every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
build="${LUMEKO_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${LUMEKO_JOBS:-$(nproc)}"

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMEKO_FUZZ=ON -DLUMEKO_BUILD_TESTS=OFF -DLUMEKO_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz/lumeko_fuzz_*; do targets+=("${bin##*/lumeko_fuzz_}"); done
fi

# The game's own content seeds the content targets too, so every component type it uses is in play.
seeds_for() {
  case "$1" in
    scene|scene_play) echo content/scenes ;;
    template) echo content/resources ;;
  esac
}

# The content dictionary grows with the game: every word the content's JSON uses (types, fields, names).
content_dict="$build/content.dict"
{
  cat fuzz/dict/content.dict
  find content -name '*.json' -exec grep -oh '"[A-Za-z_][A-Za-z0-9_./# -]*"' {} + 2>/dev/null |
    sort -u | sed 's/^"\(.*\)"$/"\\"\1\\""/'
} > "$content_dict"

dict_for() {
  case "$1" in
    scene|scene_play|template|manifest) echo "$content_dict" ;;
    services_config|remote_config) echo fuzz/dict/services.dict ;;
    script) echo fuzz/dict/script.dict ;;
  esac
}

# As in scripts/test.sh; tests/quality/lsan.supp says why each suppression is there.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/quality/lsan.supp:print_suppressions=0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# fuzz_one TARGET: replays its kept inputs, then fuzzes it; its summary line goes to $build/artifacts/TARGET/
# summary. Exit 1 when a kept input fails again or the fuzzer finds a crash.
fuzz_one() {
  local t=$1 bin="$build/fuzz/lumeko_fuzz_$1"
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "fuzz/corpus/$t"
  local log="$build/artifacts/$t/last-run.log"
  rm -f "$build/artifacts/$t/summary"

  local kept
  mapfile -t kept < <(find "fuzz/regressions/$t" -type f ! -name .keep 2>/dev/null | sort)
  if [ ${#kept[@]} -gt 0 ]; then
    "$bin" "${kept[@]}" > "$log" 2>&1 || { cat "$log"; echo "fuzz: $t: a kept regression input fails again" >&2; return 1; }
  fi

  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1
        -artifact_prefix="$build/artifacts/$t/")
  local dict extra seeds=("fuzz/corpus/$t")
  dict="$(dict_for "$t")"
  [ -n "$dict" ] && args+=(-dict="$dict")
  extra="$(seeds_for "$t")"
  [ -n "$extra" ] && [ -d "$extra" ] && seeds+=("$extra")
  if ! "$bin" "${args[@]}" "$build/corpus/$t" "${seeds[@]}" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $t crashed; the input is in $build/artifacts/$t/ (keep it under fuzz/regressions/$t/ once fixed)" >&2
    return 1
  fi
  local runs cov
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  printf '%-16s %6ss %12s runs %8s edges %6s regressions\n' "$t" "$seconds" "${runs:-?}" "${cov:-?}" "${#kept[@]}" \
    > "$build/artifacts/$t/summary"
}

for t in "${targets[@]}"; do
  [ -x "$build/fuzz/lumeko_fuzz_$t" ] || { echo "fuzz: no target \"$t\" (have: $(ls "$build"/fuzz | sed -n 's/^lumeko_fuzz_//p' | tr '\n' ' '))" >&2; exit 2; }
done

# A fuzzer runs on one core: as many targets run at once as there are jobs, each still for its full time
# (on two cores, the eight targets take four rounds of SECONDS, not eight). Every target runs even when
# another crashed, so that one run names them all.
failed=()
running=0
declare -A names
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n -p done_pid || failed+=("${names[$done_pid]}")
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  names[$!]=$t
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n -p done_pid || failed+=("${names[$done_pid]}")
  running=$((running - 1))
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran clean"
for t in "${targets[@]}"; do printf '  %s' "$(cat "$build/artifacts/$t/summary")"; echo; done
