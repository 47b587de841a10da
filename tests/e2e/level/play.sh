#!/bin/sh
# Plays Level 1 headless as a player would: runs the game on each script in turn with one data folder
# (a later script is a later start of the program), after giving the player GEMS gems with the support
# tool when GEMS is set; the player has seen the first level's pages. Usage: play.sh LUMEKO LUMEKO_STORE DATA_DIR SCRIPT...
set -eu
lumeko=$1 store=$2 data=$3
shift 3
rm -rf "$data"
mkdir -p "$data"
# A player who has seen the first level's pages (tests/e2e/new_player_level1.txt follows them).
"$store" --data-dir "$data" set --int TutorSection_1_1 1 >/dev/null
if [ -n "${GEMS:-}" ]; then
    "$store" --data-dir "$data" secure-set GemNumbers "$GEMS" >/dev/null
fi
cd "$data"
for script in "$@"; do
    "$lumeko" --headless --seed 7 --scene Home --data-dir "$data" --script "$script"
done
