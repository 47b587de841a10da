#!/usr/bin/env python3
"""The layering check on a small tree: each upward include or CMake link is reported naming both ends; the
rest pass."""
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
    ("progress/PlayController.cpp", "ui/AlertDialog.h",
     "progress/PlayController.cpp:1: includes ui/AlertDialog.h: progress/ sits below ui/"),
]

# CMakeLists.txt of the small tree, and the link reports expected (a line of each, by its start).
CMAKE = {
    "platform/engine/CMakeLists.txt": "lumeko_library(lumeko_platform_engine SOURCES Log.cpp DEPS Threads::Threads)\n"
                                      "add_library(lumeko_engine ALIAS lumeko_platform_engine)\n",
    "core/CMakeLists.txt": "lumeko_library(lumeko_core\n  SOURCES PlayerStatus.cpp\n  DEPS\n"
                           "    lumeko_platform_engine  # below: fine\n    lumeko_game_ui)\n",
    "progress/CMakeLists.txt": "lumeko_library(lumeko_progress SOURCES A.cpp DEPS lumeko_core\n"
                               "  PRIVATE_DEPS $<LINK_ONLY:x> lumeko_level)\n",
    "level/CMakeLists.txt": "lumeko_library(lumeko_level SOURCES GameControl.cpp DEPS lumeko_progress lumeko_core)\n",
    "ui/CMakeLists.txt": "lumeko_library(lumeko_game_ui SOURCES AlertDialog.cpp DEPS lumeko_level)\n"
                         "add_executable(tool main.cpp)\ntarget_link_libraries(tool PRIVATE lumeko_game_ui lumeko_app)\n",
    "app/CMakeLists.txt": "lumeko_library(lumeko_app SOURCES App.cpp DEPS lumeko_game_ui lumeko_test_support)\n",
    "tests/CMakeLists.txt": "lumeko_library(lumeko_test_support SOURCES S.cpp DEPS lumeko_app)\n",
}
LINK_REPORTS = [
    "platform/engine/CMakeLists.txt:2: lumeko_engine is an alias of lumeko_platform_engine",
    "core/CMakeLists.txt:1: lumeko_core links lumeko_game_ui (of ui/): core/ sits below ui/",
    "progress/CMakeLists.txt:1: lumeko_progress links lumeko_level (of level/): progress/ sits below level/",
    "ui/CMakeLists.txt:3: tool links lumeko_app (of app/): ui/ sits below app/",
    "app/CMakeLists.txt:1: lumeko_app links lumeko_test_support (of tests/): app/ may not reach tests/",
]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for file, target, _ in CASES:
            path = root / file
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(f'#include "{target}"\n#include <vector>\n')
        for file, text in CMAKE.items():
            (root / file).parent.mkdir(parents=True, exist_ok=True)
            (root / file).write_text(text)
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
    links = [line for line in run.stderr.splitlines() if "CMakeLists.txt:" in line]
    for expected in LINK_REPORTS:
        if not any(line.startswith(expected) for line in links):
            failures.append(f"expected \"{expected}...\", saw {links}")
    if len(links) != len(LINK_REPORTS):
        failures.append(f"{len(links)} link reports, expected {len(LINK_REPORTS)}: {links}")
    for f in failures:
        print(f, file=sys.stderr)
    if failures:
        print(run.stderr, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
