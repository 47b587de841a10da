#!/usr/bin/env python3
"""Pairs each benchmark BM_X[/args] with its limit BM_X_Limit[/args] from Google Benchmark's JSON output
and prints the ratio. With repetitions, the medians are compared.

    lumeko_physics_bench --benchmark_out=run.json --benchmark_out_format=json
    python3 bench/physics/bench_table.py run.json [--max-ratio 1.10]

Exits 1 when a ratio is above --max-ratio (if given), 2 on unreadable input.
"""
import argparse
import json
import re
import sys


def key_of(run_name):
    # "BM_EngineStep_Limit/20/iterations:1500/repeats:5" -> ("BM_EngineStep", "20", True)
    parts = run_name.split("/")
    base, limit = parts[0], parts[0].endswith("_Limit")
    if limit:
        base = base[: -len("_Limit")]
    args = [p for p in parts[1:] if not re.match(r"^(iterations|repeats|min_time|real_time|threads):", p)]
    return base, "/".join(args), limit


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("json_file")
    ap.add_argument("--max-ratio", type=float)
    a = ap.parse_args()
    try:
        with open(a.json_file) as f:
            runs = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError) as e:
        print(f"cannot read {a.json_file}: {e}", file=sys.stderr)
        return 2
    times = {}
    for r in runs:
        aggregate = r.get("aggregate_name")
        if aggregate not in (None, "median"):
            continue
        name = r.get("run_name", r["name"])
        k = key_of(name)
        # A median beats single repetitions of the same benchmark.
        if aggregate == "median" or k not in times or times[k][1] is None:
            times[k] = (r["real_time"], aggregate, r.get("time_unit", "ns"))
    rows, worst = [], 0.0
    for (base, args, limit), (t, _, unit) in sorted(times.items()):
        if limit or (base, args, True) not in times:
            continue
        lt, _, lunit = times[(base, args, True)]
        ratio = t / lt if lt else float("inf")
        worst = max(worst, ratio)
        label = base + ("/" + args if args else "")
        rows.append((label, f"{t:.3f} {unit}", f"{lt:.3f} {lunit}", f"{ratio:.3f}"))
    if not rows:
        print("no benchmark with a _Limit twin", file=sys.stderr)
        return 2
    head = ("benchmark", "time", "limit", "ratio")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
    for r in [head] + rows:
        print("  ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))))
    if a.max_ratio is not None and worst > a.max_ratio:
        print(f"worst ratio {worst:.3f} is above {a.max_ratio}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
