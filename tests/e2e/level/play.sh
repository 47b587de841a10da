#!/bin/sh
# Plays Level 1 headless as a player would: runs the game on each script in turn with one data folder
# (a later script is a later start of the program), after giving the player GEMS gems with the support
# tool when GEMS is set. Usage: play.sh LUMEKO LUMEKO_STORE DATA_DIR SCRIPT...
set -eu
lumeko=$1 store=$2 data=$3
shift 3
rm -rf "$data"
mkdir -p "$data"
if [ -n "${GEMS:-}" ]; then
    "$store" --data-dir "$data" secure-set GemNumbers "$GEMS" >/dev/null
fi
cd "$data"
for script in "$@"; do
    "$lumeko" --headless --seed 7 --scene Home --data-dir "$data" --script "$script"
done
