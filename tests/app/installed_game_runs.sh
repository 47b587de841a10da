#!/usr/bin/env bash
# A packager's path: `cmake --install` into a prefix, the prefix moved elsewhere, far from any build or source
# folder; the installed game then starts headless, finds its content and settings beside itself and writes
# its screenshot, and the installed support tool reads the saved data it left.
# Usage: installed_game_runs.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lumeko-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
mv "$work/prefix" "$work/moved"
cd "$work"  # nothing relative to the checkout either

game="$work/moved/bin/lumeko"
"$game" --help > help.txt
for folder in content config; do
  grep -q -- "--$folder TEXT=$work/moved/share/lumeko/$folder" help.txt ||
    { echo "the installed game does not look for its $folder in the prefix:"; cat help.txt; exit 1; }
done

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --scene Home --data-dir "$work/data" \
  --screenshot "$work/home.png"
[ "$(stat -c %s "$work/home.png")" -gt 1000 ] || { echo "no screenshot written"; exit 1; }
"$work/moved/bin/lumeko-store" --data-dir "$work/data" list > entries.txt
echo "installed game ran from $work/moved: screenshot $(stat -c %s "$work/home.png") bytes, $(wc -l < entries.txt) saved entries"
