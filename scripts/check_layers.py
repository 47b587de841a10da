#!/usr/bin/env python3
"""Fails when an #include points up the layers, naming both files.

The layers, lowest first (an include may point to its own layer or below):
  platform/   the engine and the outside world; knows nothing of the game
  core/ < services/ < progress/ < objects/ < level/ < ui/     the game's folders
  app/        the programs
tests/, bench/ and fuzz/ stand above everything and are not checked; nothing below them may reach them.

Usage: check_layers.py [SOURCE_ROOT]   (default: the checkout holding this script)
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "services", "progress", "objects", "level", "ui", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
TOP = {"tests", "bench", "fuzz"}
# Includes allowed against the order, each with its reason. Keep this list short and say when it can go.
EXCEPTIONS = {
    # The game's one alert lives with the menus; progress shows it when a launch fails. It can go once the
    # alert is reached through a hook, as services/ServiceAlerts does for the services.
    ("progress/PlayController.cpp", "ui/AlertDialog.h"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def violations(root):
    for folder in LAYERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                top = target.split("/", 1)[0]
                if top in TOP:
                    why = f"{folder}/ may not reach {top}/"
                elif top in RANK and RANK[top] > RANK[folder]:
                    if folder == "platform":
                        why = f"platform/ knows nothing of the game or the programs ({top}/)"
                    else:
                        why = f"{folder}/ sits below {top}/ (layers: {' < '.join(LAYERS)})"
                else:
                    continue
                if (rel, target) in EXCEPTIONS:
                    continue
                yield f"{rel}:{number}: includes {target}: {why}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root))
    for v in found:
        print(v, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) point up the layers", file=sys.stderr)
        return 1
    print("check_layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
