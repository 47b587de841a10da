#!/usr/bin/env python3
"""CPU share of the game in a window while a player looks at it: Home left alone, Level 1 before Play,
Level 1 during play and its results card. The game runs under a virtual X display (Xvfb) with a dummy
sound device, on the real clock as a player's game does; the player's taps go through the X server
(xdotool). CPU time (user + system, all threads) is read from /proc before and after each span.

Usage: idle.py PROGRAM [--seconds S] [--size WxH] [--static-goal PCT] [--play-goal PCT]
Exits 1 when a static screen is over its goal (default 1% of a core) or play over its own (5%).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def share(pid, seconds):
    """Percent of one core over `seconds` of wall time."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


def start_display(width, height):
    """Xvfb on a display number it picks itself; returns (process, ':N')."""
    read, write = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width + 40}x{height + 40}x24", "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        proc.kill()
        sys.exit("idle.py: Xvfb did not start")
    return proc, ":" + number.decode().strip()


class Game:
    def __init__(self, program, env, data, size, scene):
        self.env = env
        self.proc = subprocess.Popen([program, "--data-dir", data, "--size", size, "--scene", scene], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lumeko$"], env=env,
                             capture_output=True, text=True, timeout=60)
        self.window = out.stdout.split()[0]

    def tap(self, x, y):
        """A left click at a point of the window (top-left pixels): finger 0's tap for the game."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], env=self.env,
                       check=True)

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--static-goal", type=float, default=1.0)
    parser.add_argument("--play-goal", type=float, default=5.0)
    options = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"idle.py: {tool} is not installed (scripts/install-deps.sh installs it)")
    width, height = (int(v) for v in options.size.lower().split("x"))
    # Level 1's points at 540x960, scaled to the size asked for.
    sx, sy = width / 540, height / 960
    point = lambda x, y: (round(x * sx), round(y * sy))  # noqa: E731

    display, name = start_display(width, height)
    env = dict(os.environ, DISPLAY=name, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    rows = []
    try:
        with tempfile.TemporaryDirectory(prefix="lumeko-idle-") as data:
            game = Game(options.program, env, data, options.size, "Home")
            time.sleep(3)  # the menu's entrance animations
            rows.append(("Home, left alone", share(game.proc.pid, options.seconds), options.static_goal))
            game.stop()

            # A player who has seen the first level's pages: their pointing hand moves on purpose, and the
            # pages would take the taps. (--scene starts the level with no current level: the key's empty
            # number.)
            store = os.path.join(os.path.dirname(os.path.abspath(options.program)), "store", "lumeko-store")
            subprocess.run([store, "--data-dir", data, "set", "--int", "TutorSection_1_", "1"], check=True,
                           stdout=subprocess.DEVNULL)
            game = Game(options.program, env, data, options.size, "Level 1")
            time.sleep(3)  # the banner and the panels slide in
            rows.append(("Level 1 before Play", share(game.proc.pid, options.seconds), options.static_goal))
            # The winning placement: the ramp in the slot, then Play; the ball rolls for about six seconds.
            game.tap(*point(126, 408))
            time.sleep(0.6)
            game.tap(*point(270, 800))
            time.sleep(0.6)
            game.tap(*point(270, 870))
            time.sleep(0.2)
            play = min(options.seconds, 5.0)
            rows.append((f"Level 1 during play ({play:g} s)", share(game.proc.pid, play), options.play_goal))
            time.sleep(6)  # the results card comes up and its counters run
            rows.append(("Level 1 results card", share(game.proc.pid, options.seconds), options.static_goal))
            game.stop()
    finally:
        display.terminate()
        display.wait()

    failed = False
    print(f"{'screen':34} {'CPU':>8} {'goal':>7}")
    for what, pct, goal in rows:
        mark = "" if pct <= goal else "  OVER"
        failed |= pct > goal
        print(f"{what:34} {pct:7.2f}% {goal:6.1f}%{mark}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
