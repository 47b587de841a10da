#!/usr/bin/env bash
# clang-tidy with the checked-in .clang-tidy over the sources of the platform, the game and the programs
# (platform/ core/ services/ progress/ objects/ level/ ui/ app/), in parallel, from the compile commands of
# a configured build. Any finding fails (exit 1), with the file, line and check named.
#
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/; configure it first)
#   LUMEKO_TIDY_BASE=REF   check only what changed since REF (git diff REF): a changed source itself, and for
#                          a changed header every source that the build saw include it. Without it, all.
#   LUMEKO_TIDY_JOBS=N     parallel runs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
jobs="${LUMEKO_TIDY_JOBS:-$(nproc)}"
folders=(platform core services progress objects level ui app)

if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi

# Only the sources this build compiles: a web build's own sources are not in a desktop build's commands.
compiled=$(python3 -c '
import json, os, sys
root = os.getcwd()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + "/"):
        print(os.path.relpath(path, root))
' "$build/compile_commands.json" | sort -u)
all=$(comm -12 <(git ls-files "${folders[@]/%//*.cpp}" | sort -u) <(printf '%s\n' "$compiled"))
if [ -n "${LUMEKO_TIDY_BASE:-}" ]; then
  changed=$(git diff --name-only "$LUMEKO_TIDY_BASE" -- "${folders[@]}" | grep -E '\.(cpp|h)$' || true)
  files=$(printf '%s\n' "$changed" | grep -E '\.cpp$' || true)
  headers=$(printf '%s\n' "$changed" | grep -E '\.h$' || true)
  if [ -n "$headers" ]; then
    # The sources whose recorded dependencies name a changed header (ninja keeps them per object).
    users=$(ninja -C "$build" -t deps 2>/dev/null | python3 -c '
import os, sys
root, headers = os.getcwd(), {os.path.join(os.getcwd(), h) for h in sys.argv[1:]}
source = None
for line in sys.stdin:
    if not line.startswith(" "):
        source = None
        continue
    path = line.strip()
    if source is None:
        source = path  # the first dependency of an object is its source
    elif path in headers and source.startswith(root + "/"):
        print(os.path.relpath(source, root))
' $headers | sort -u)
    files=$(printf '%s\n%s\n' "$files" "$users")
  fi
  # Only sources of the checked folders that still exist.
  files=$(comm -12 <(printf '%s\n' "$all" | sort -u) <(printf '%s\n' "$files" | sort -u))
else
  files="$all"
fi

count=$(printf '%s' "$files" | grep -c . || true)
if [ "$count" -eq 0 ]; then
  echo "tidy: nothing to check"
  exit 0
fi
echo "tidy: $count source(s), $jobs at a time"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "$files" | xargs -P "$jobs" -n 2 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
  >"$log" 2>&1 || status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Error while processing ' "$log" || true
if [ $status -ne 0 ]; then
  echo "tidy: $(grep -c -E ': (warning|error): ' "$log" || true) finding(s); fix them (.clang-tidy lists the checks)" >&2
  exit 1
fi
echo "tidy: clean"
