#!/usr/bin/env python3
"""The layering check on a small tree: each upward include is reported naming both files; the rest pass."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# (file, what it includes, the report expected, or None for an allowed include)
CASES = [
    ("platform/engine/Log.cpp", "progress/GameParametersController.h",
     "platform/engine/Log.cpp:1: includes progress/GameParametersController.h: platform/ knows nothing"),
    ("platform/ui/Button.cpp", "platform/engine/Log.h", None),
    ("services/AdsInit.cpp", "progress/PlayController.h",
     "services/AdsInit.cpp:1: includes progress/PlayController.h: services/ sits below progress/"),
    ("objects/Spring.cpp", "level/GameControl.h", "objects/Spring.cpp:1: includes level/GameControl.h"),
    ("level/GameControl.cpp", "objects/Spring.h", None),
    ("ui/Home.cpp", "level/GameControl.h", None),
    ("core/PlayerStatus.cpp", "app/App.h", "core/PlayerStatus.cpp:1: includes app/App.h"),
    ("ui/AlertDialog.cpp", "tests/support/TempDir.h", "ui/AlertDialog.cpp:1: includes tests/support/TempDir.h"),
    ("app/App.cpp", "ui/AlertDialog.h", None),
    ("progress/PlayController.cpp", "ui/AlertDialog.h", None),  # the one listed exception
]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for file, target, _ in CASES:
            path = root / file
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(f'#include "{target}"\n#include <vector>\n')
        run = subprocess.run([sys.executable, str(CHECK), tmp], capture_output=True, text=True)
    failures = []
    if run.returncode != 1:
        failures.append(f"exit status {run.returncode}, expected 1")
    reported = [line for line in run.stderr.splitlines() if ": includes " in line]
    for file, target, expected in CASES:
        lines = [line for line in reported if line.startswith(file + ":")]
        if expected is None and lines:
            failures.append(f"{file} -> {target}: allowed, but reported: {lines}")
        if expected is not None and not any(line.startswith(expected) for line in lines):
            failures.append(f"{file} -> {target}: expected \"{expected}...\", saw {lines}")
    for f in failures:
        print(f, file=sys.stderr)
    if failures:
        print(run.stderr, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
