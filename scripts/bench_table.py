#!/usr/bin/env python3
"""Runs every benchmark program given and prints one table: each figure beside its limit, measured in the
same run, and their ratio.

A limit is the benchmark of the same name with "_Limit" added to its base name: BM_EngineStep/20 is
set against BM_EngineStep_Limit/20, BM_CatalogueBuild against BM_CatalogueBuild_Limit.
Usage: bench_table.py [--filter REGEX] [--json OUT] PROGRAM...
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def run(program, regex):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    args = [program, "--benchmark_out=" + path, "--benchmark_out_format=json"]
    if regex:
        args.append("--benchmark_filter=" + regex)
    proc = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        with open(path) as f:
            doc = json.load(f)
    except (OSError, ValueError):
        doc = {"benchmarks": []}
    finally:
        os.unlink(path)
    if proc.returncode != 0:
        print(f"bench: {program} exited with {proc.returncode}:\n{proc.stderr}", file=sys.stderr)
    return doc.get("benchmarks", []), proc.returncode


def limit_name(name):
    """BM_X/20 -> BM_X_Limit/20; None for a limit itself."""
    base, sep, args = name.partition("/")
    if base.endswith("_Limit"):
        return None
    return base + "_Limit" + sep + args


def nanoseconds(entry):
    return entry["real_time"] * UNIT_NS.get(entry.get("time_unit", "ns"), 1.0)


def show(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= size:
            return f"{ns / size:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--filter", default="")
    parser.add_argument("--json", help="also write the table as JSON here")
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()

    rows, failed = [], 0
    for program in options.programs:
        group = os.path.basename(program).removeprefix("lumeko_").removesuffix("_bench")
        entries, code = run(program, options.filter)
        failed |= code != 0
        # One entry per benchmark: the median of its repetitions when it has them, else its single run.
        by_name = {}
        for e in entries:
            name = e.get("run_name", e["name"])
            # Google Benchmark appends how a figure was timed; a figure and its limit pair by their names alone.
            for suffix in ("/manual_time", "/real_time"):
                name = name.removesuffix(suffix)
            if e.get("run_type") == "aggregate":
                if e.get("aggregate_name") == "median":
                    by_name[name] = e
            elif name not in by_name or by_name[name].get("run_type") != "aggregate":
                by_name[name] = e
        for name, e in by_name.items():
            limit_key = limit_name(name)
            if limit_key is None:
                continue
            error = e.get("error_message") if e.get("error_occurred") else None
            figure = None if error else nanoseconds(e)
            limit = by_name.get(limit_key)
            limit_ns = nanoseconds(limit) if limit and not limit.get("error_occurred") else None
            rows.append({"group": group, "name": name, "ns": figure, "limit_ns": limit_ns,
                         "ratio": figure / limit_ns if figure and limit_ns else None, "error": error})

    width = max([len(f"{r['group']}/{r['name']}") for r in rows] + [9])
    print(f"{'benchmark':<{width}}  {'figure':>10}  {'limit':>10}  {'ratio':>6}")
    print("-" * (width + 32))
    for r in rows:
        label = f"{r['group']}/{r['name']}"
        if r["error"]:
            print(f"{label:<{width}}  skipped: {r['error']}")
            continue
        limit = show(r["limit_ns"]) if r["limit_ns"] else "-"
        ratio = f"{r['ratio']:.2f}" if r["ratio"] else "-"
        print(f"{label:<{width}}  {show(r['ns']):>10}  {limit:>10}  {ratio:>6}")
    if options.json:
        with open(options.json, "w") as f:
            json.dump(rows, f, indent=1)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
