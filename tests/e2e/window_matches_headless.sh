#!/bin/sh
# The demo scene in a window under a virtual X display must show the very pixels of a headless run, in a
# phone-shaped window and in a landscape one.
# Usage: window_matches_headless.sh LUMEKO PNG_COMPARE WORK_DIR
set -eu
lumeko=$1
compare=$2
work=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
# The reference phone, and a landscape window that shows the game whole on its backdrop.
for size in 540x960 1200x800; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$lumeko" --headless --dev-content --scene Demo --size "$size" --data-dir "$work/data-headless-$size" \
    --screenshot "$work/headless-$size.png"
  # Fixed 1/60 s frames, as headless, so that both runs show the same moment; the display is larger than
  # the window so that nothing of it is cut.
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1280x24" \
    "$lumeko" --fixed-step --dev-content --scene Demo --size "$size" --data-dir "$work/data-window-$size" \
    --screenshot "$work/window-$size.png"
  "$compare" "$work/headless-$size.png" "$work/window-$size.png"
done
