#!/usr/bin/env bash
# Runs the game headless on one data folder, the way a player's device keeps it between starts:
#   run_player.sh LUMEKO STORE OUT [--seed-int KEY VALUE | --seed-secure KEY VALUE | --log PATTERN |
#                                   --start SCENE SCRIPT]...
# Seeds are written with the support tool before the next start; each --start runs one script ($OUT in it
# stands for OUT, for its screenshots); --log checks that the game's log holds a line with PATTERN (a fixed string).
set -euo pipefail
lumeko="$1" store="$2" out="$3"
shift 3
rm -rf "$out"
mkdir -p "$out/data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
while [ $# -gt 0 ]; do
  case "$1" in
    --seed-int) "$store" --data-dir "$out/data" set --int "$2" "$3" >/dev/null; shift 3 ;;
    --seed-secure) "$store" --data-dir "$out/data" secure-set "$2" "$3" >/dev/null; shift 3 ;;
    --start)
      echo "== $1 $2 $3"
      sed "s#\$OUT#$out#g" "$3" > "$out/script.txt"
      "$lumeko" --headless --data-dir "$out/data" --scene "$2" --script "$out/script.txt"
      shift 3 ;;
    --log)
      if ! grep -qF -- "$2" "$out/data/lumeko.log"; then
        echo "run_player: the log lacks \"$2\"" >&2
        exit 1
      fi
      shift 2 ;;
    *) echo "run_player: unknown argument $1" >&2; exit 2 ;;
  esac
done
