#!/usr/bin/env python3
"""Start-up time of the game: from process start to the end of its first rendered frame, headless, over
several runs, with the peak memory (maximum resident set) of each run.

The program runs with --frames 1, so it ends right after its first frame has been drawn; what is timed is
the whole process (start, content, store, scene, first frame, shutdown), an upper bound of start-up.
Usage: startup.py PROGRAM [--runs N] [--scene NAME] [--goal-ms MS] [--full-save] [--size WxH]

--full-save measures a player who has won every released level (45): the store holds all 460 secure entries
of the catalogue (150 levels x won, keys, keys collected, and 10 chapters), which the home scene's menu reads
and decrypts before its first frame.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def fill_full_save(program, data_dir, config_dir):
    """Writes the catalogue's 460 secure entries with the build's fill tool (bench/progress)."""
    tool = os.path.join(os.path.dirname(os.path.abspath(program)), "..", "bench", "progress", "lumeko_fill_save")
    subprocess.run([tool, data_dir, config_dir], check=True)
    return 460


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--scene", default="Home")
    parser.add_argument("--goal-ms", type=float, default=150.0)
    parser.add_argument("--full-save", action="store_true")
    parser.add_argument("--size", default="540x960", help="the screen, WxH (a phone's 1080x2400, say)")
    parser.add_argument("--config", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config"))
    options = parser.parse_args()

    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    times, peaks = [], []
    with tempfile.TemporaryDirectory(prefix="lumeko-startup-") as data:
        # A player's machine after the first start: the store exists. The first run creates it and is shown
        # apart.
        for run in range(options.runs + 1):
            args = [options.program, "--headless", "--frames", "1", "--data-dir", data, "--scene", options.scene,
                    "--size", options.size]
            start = time.perf_counter()
            proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            _, status, usage = os.wait4(proc.pid, 0)
            elapsed = (time.perf_counter() - start) * 1000
            err = proc.stderr.read().decode(errors="replace")
            proc.stderr.close()
            if os.waitstatus_to_exitcode(status) != 0:
                print(f"startup: the program failed (status {status}):\n{err}", file=sys.stderr)
                return 1
            if run == 0:
                first = (elapsed, usage.ru_maxrss / 1024)
                if options.full_save:
                    print(f"full save: {fill_full_save(options.program, data, options.config)} secure entries, 45 levels won")
                continue
            times.append(elapsed)
            peaks.append(usage.ru_maxrss / 1024)  # kilobytes on Linux

    times.sort()
    p90 = times[min(len(times) - 1, int(round(0.9 * (len(times) - 1))))]
    median = statistics.median(times)
    print(f"start-up to the first frame of \"{options.scene}\", headless, {options.runs} runs:")
    print(f"  median {median:.1f} ms, min {times[0]:.1f} ms, p90 {p90:.1f} ms, max {times[-1]:.1f} ms"
          f"  (goal: under {options.goal_ms:.0f} ms)")
    print(f"  peak memory (max RSS): median {statistics.median(peaks):.1f} MiB, max {max(peaks):.1f} MiB")
    print(f"  first start (creates the store): {first[0]:.1f} ms, {first[1]:.1f} MiB")
    return 0 if median < options.goal_ms else 1


if __name__ == "__main__":
    sys.exit(main())
