#!/usr/bin/env python3
"""The committed level scenes and the manifest are what scripts/levels.py writes: it is run into a temporary
folder and every file it writes is compared with the one in content/. A scene edited by hand (or a script
changed without running it) fails, naming the file and its first differing line.

Usage: levels_match_test.py [SOURCE_ROOT]   (default: the checkout holding this test)
"""
import difflib
import pathlib
import subprocess
import sys
import tempfile


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp)
        run = subprocess.run([sys.executable, str(root / "scripts" / "levels.py"), "--out", tmp],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"levels.py failed ({run.returncode}):\n{run.stderr}", file=sys.stderr)
            return 1
        written = sorted((out / "scenes").glob("*.json")) + [out / "manifest.json"]
        differing = []
        for file in written:
            rel = file.relative_to(out)
            committed = root / "content" / rel
            want = file.read_text(encoding="utf-8").splitlines()
            have = committed.read_text(encoding="utf-8").splitlines() if committed.exists() else []
            if want == have:
                continue
            line = next((i for i, (a, b) in enumerate(zip(want, have)) if a != b), min(len(want), len(have)))
            diff = list(difflib.unified_diff(have, want, f"content/{rel}", "levels.py writes", n=0, lineterm=""))
            differing.append(f"content/{rel}:{line + 1}: differs from what scripts/levels.py writes\n" +
                             "\n".join(d[:200] for d in diff[:8]))
    for d in differing:
        print(d, file=sys.stderr)
    if differing:
        print(f"levels: {len(differing)} of {len(written)} file(s) differ; edit scripts/levels.py and run it "
              f"(python3 scripts/levels.py), never the generated scenes", file=sys.stderr)
        return 1
    print(f"levels: the {len(written)} files are what scripts/levels.py writes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
