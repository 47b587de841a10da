#!/usr/bin/env python3
"""Fails when an #include or a CMake link points up the layers, naming both ends.

The layers, lowest first (an include or a link may point to its own layer or below):
  platform/   the engine and the outside world; knows nothing of the game
  core/ < services/ < progress/ < objects/ < level/ < ui/     the game's folders
  app/        the programs
tests/, bench/ and fuzz/ stand above everything and are not checked; nothing below them may reach them.

A library or program belongs to the layer of the folder whose CMakeLists.txt defines it; what it links
(lumeko_library's DEPS and PRIVATE_DEPS, target_link_libraries) must be of its own layer or below. A target
has one name: an ALIAS of ours is reported too, so that old names cannot come back beside the new ones.

Usage: check_layers.py [SOURCE_ROOT]   (default: the checkout holding this script)
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "services", "progress", "objects", "level", "ui", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
TOP = {"tests", "bench", "fuzz"}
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
                why = why_up(folder, target.split("/", 1)[0])
                if why:
                    yield f"{rel}:{number}: includes {target}: {why}"


def why_up(folder, top):
    """Why `folder` may not reach `top`; None when it may."""
    if top in TOP:
        return f"{folder}/ may not reach {top}/"
    if top in RANK and RANK[top] > RANK[folder]:
        if folder == "platform":
            return f"platform/ knows nothing of the game or the programs ({top}/)"
        return f"{folder}/ sits below {top}/ (layers: {' < '.join(LAYERS)})"
    return None


COMMAND = re.compile(r"\b(lumeko_library|lumeko_test|add_library|add_executable|target_link_libraries)\s*\(", re.I)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}


def cmake_commands(path):
    """(command, line, arguments) of the commands that define or link targets in one CMakeLists.txt."""
    text = "\n".join(re.sub(r"#.*", "", line) for line in path.read_text(encoding="utf-8").splitlines())
    for m in COMMAND.finditer(text):
        depth, end = 1, m.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        args = text[m.end():end - 1].split()
        yield m.group(1).lower(), text.count("\n", 0, m.start()) + 1, args


def link_violations(root):
    defined = {}  # target -> folder of the layer it belongs to
    links = []    # (CMakeLists.txt, line, target, what it links)
    aliases = []
    for folder in LAYERS + sorted(TOP):
        for path in sorted((root / folder).rglob("CMakeLists.txt")):
            rel = path.relative_to(root).as_posix()
            for command, line, args in cmake_commands(path):
                if not args:
                    continue
                name = args[0]
                if command in ("lumeko_library", "lumeko_test", "add_library", "add_executable"):
                    if command == "add_library" and "ALIAS" in args:
                        aliases.append((rel, line, name, args[args.index("ALIAS") + 1:]))
                        continue
                    defined.setdefault(name, folder)
                if command in ("lumeko_library", "lumeko_test"):
                    deps, taking = [], False
                    for a in args[1:]:
                        if a in ("SOURCES", "DEPS", "PRIVATE_DEPS"):
                            taking = a != "SOURCES"
                        elif taking:
                            deps.append(a)
                elif command == "target_link_libraries":
                    deps = [a for a in args[1:] if a not in LINK_KEYWORDS]
                else:
                    continue
                links += [(rel, line, folder, name, d) for d in deps if "$" not in d and "::" not in d]
    for rel, line, name, target in aliases:
        if rel.split("/", 1)[0] in LAYERS:
            yield (f"{rel}:{line}: {name} is an alias of {' '.join(target)}: "
                   f"a target has one name; link {' '.join(target)}")
    for rel, line, folder, name, dep in links:
        if folder in TOP or dep not in defined:
            continue
        why = why_up(folder, defined[dep])
        if why:
            yield f"{rel}:{line}: {name} links {dep} (of {defined[dep]}/): {why}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root)) + list(link_violations(root))
    for v in found:
        print(v, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) or link(s) point up the layers", file=sys.stderr)
        return 1
    print("check_layers: every include and every link points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
