#!/bin/sh
# The demo scene in a window under a virtual X display must show the very pixels of a headless run, in a
# phone-shaped window and in a landscape one; so must the home screen on a tall phone, whose screen-sized
# sky is rasterised on a helper thread while the rest of the first frame is drawn.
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
# The reference phone, a landscape window that shows the game whole on its backdrop, and a tall phone.
for run in Demo:540x960:1280x1280 Demo:1200x800:1280x1280 Home:1080x2400:1280x2560; do
  scene=${run%%:*} rest=${run#*:}
  size=${rest%%:*} screen=${rest#*:}
  name="$scene-$size"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$lumeko" --headless --dev-content --scene "$scene" --size "$size" --data-dir "$work/data-headless-$name" \
    --screenshot "$work/headless-$name.png"
  # Fixed 1/60 s frames, as headless, so that both runs show the same moment; the display is larger than
  # the window so that nothing of it is cut.
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${screen}x24" \
    "$lumeko" --fixed-step --dev-content --scene "$scene" --size "$size" --data-dir "$work/data-window-$name" \
    --screenshot "$work/window-$name.png"
  "$compare" "$work/headless-$name.png" "$work/window-$name.png"
done
