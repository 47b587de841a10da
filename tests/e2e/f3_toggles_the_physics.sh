#!/usr/bin/env bash
# F3 pressed on a keyboard of a real window (a virtual X display; the key goes through the X server as a
# keyboard's would) shows the physics overlay, and a second press hides it again: the window's pictures
# before, between and after the presses match headless pictures of the same moment, without and with
# --debug-physics.
# Usage: f3_toggles_the_physics.sh LUMEKO PNG_COMPARE WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A player who has seen the first level's pages: their pointing hand would move while the pictures are taken.
# (--scene starts the level with no level of the catalogue as the current one, hence the key's empty number.)
seen() {
  mkdir -p "$1" && "$(dirname "$lumeko")/store/lumeko-store" --data-dir "$1" set --int TutorSection_1_ 1 >/dev/null
}

if [ "${1:-}" = --in-display ]; then
  # Under the virtual display: the game runs f3_window.txt, and each F3 goes out once the picture before it
  # is on disk, so that no press can reach a frame the script has not looked at yet.
  lumeko=$2
  cd "$3"
  seen data-window
  SDL_AUDIODRIVER=dummy "$lumeko" --fixed-step --scene "Level 1" --data-dir data-window \
    --script "$here/f3_window.txt" >window.log 2>&1 &
  game=$!
  # Waits for the file; fails when the game has ended without it, or after 60 s.
  await() {
    local tries=1200
    until [ -e "$1" ]; do
      kill -0 "$game" 2>/dev/null || { echo "the game ended without writing $1"; return 1; }
      tries=$((tries - 1))
      [ "$tries" -gt 0 ] || { echo "no $1 after 60 s"; return 1; }
      sleep 0.05
    done
  }
  press_f3() {
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lumeko$' | head -n 1) || return 1
    [ -n "$window" ] || { echo "no window named Lumeko"; return 1; }
    # Without --window, xdotool sends the key through the server's test extension to the focused window.
    timeout 60 xdotool windowfocus --sync "$window" key F3 || { echo "xdotool could not press F3"; return 1; }
  }
  failed=0
  { await window-before.png && press_f3 && await window-on.png && press_f3; } || failed=1
  [ "$failed" -eq 0 ] || kill "$game" 2>/dev/null || :
  code=0
  wait "$game" || code=$?
  if [ "$failed" -ne 0 ] || [ "$code" -ne 0 ]; then
    echo "the game in the window ended with exit code $code; its output:"
    cat window.log
    exit 1
  fi
  exit 0
fi

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
# The pictures are written where the game runs: the work folder.
lumeko=$(realpath "$1")
compare=$(realpath "$2")
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# The moment f3_window.txt takes its first picture, headless, without and with the overlay. Level 1 stands
# still from then until Play, so the window's later pictures show that moment too.
for kind in plain debug; do
  printf 'frames 150\nscreenshot headless-%s.png\n' "$kind" >"headless-$kind.txt"
  flag=()
  [ "$kind" = plain ] || flag=(--debug-physics)
  seen "data-headless-$kind"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$lumeko" --headless --scene "Level 1" \
    --data-dir "data-headless-$kind" --script "headless-$kind.txt" "${flag[@]}" >"headless-$kind.log" 2>&1 ||
    { cat "headless-$kind.log"; exit 1; }
done
if "$compare" headless-plain.png headless-debug.png >/dev/null 2>&1; then
  echo "the overlay draws nothing on Level 1: this test would show nothing"
  exit 1
fi

# The display is larger than the window so that nothing of it is cut.
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1280x24" "$here/$(basename "$0")" --in-display "$lumeko" "$PWD"

status=0
check() {
  if ! "$compare" "$2" "$3"; then
    echo "$1: $3 differs from $2"
    status=1
  fi
}
check "before F3" headless-plain.png window-before.png
check "after F3" headless-debug.png window-on.png
check "after F3 again" headless-plain.png window-off.png
exit "$status"
