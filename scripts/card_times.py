#!/usr/bin/env python3
"""Times what a player waits after Play, level by level: for the solver's best placement, its cheapest win
that misses a key and one losing placement, the seconds from Play to the results card with the settled end
and with the timer's end alone, headless (the game's own fixed 1/60 s frames).

    python3 scripts/card_times.py [BUILD_DIR] [lumeko-solve options, e.g. --level 8]

Prints a Markdown table, then every attempt whose card opens later than 3 s after its world settled
(exit code 1 when there is one). A world that never settles (a body bouncing in place for ever) ends with
the timer, as it always did: "never" in the table.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LATE = 3.0


def main(argv):
    build = argv[1] if len(argv) > 1 and not argv[1].startswith("-") else os.path.join(ROOT, "build")
    extra = [a for a in argv[1:] if a != build] or ["--all"]
    solver = os.path.join(build, "app", "solve", "lumeko-solve")
    out = subprocess.run([solver, "--card-times", "--json"] + extra, capture_output=True, text=True)
    if out.returncode not in (0, 1):
        sys.stderr.write(out.stderr)
        return 2
    levels = json.loads(out.stdout)["levels"]
    late = []
    print("| level | placement | outcome | card before (s) | card after (s) | settled at (s) |")
    print("|---|---|---|---:|---:|---:|")
    for level in levels:
        for c in level.get("cardTimes", []):
            outcome = ("win, %d key%s" % (c["keys"], "" if c["keys"] == 1 else "s")) if c["win"] else "loss"
            settled = "never" if c["settled"] is None else "%.2f" % c["settled"]
            print("| %s | %s: %s | %s | %.2f | %.2f | %s |" % (
                level["scene"].replace("Level ", ""), c["kind"], c["text"], outcome, c["before"], c["after"],
                settled))
            if not c["sameOutcome"]:
                late.append("%s %s: the outcome differs from the timer's end" % (level["scene"], c["text"]))
            if c["kind"] != "best" and c["settled"] is not None and c["after"] - c["settled"] > LATE:
                late.append("%s %s: the card opens %.2f s after the world settled" % (
                    level["scene"], c["text"], c["after"] - c["settled"]))
    for line in late:
        print("LATE: " + line)
    return 1 if late else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
