#!/usr/bin/env python3
"""The ratio roots_legendre / floor kernel from quorix_bench's JSON output.

  quorix_bench --benchmark_out=FILE --benchmark_out_format=json
  python3 bench/gbench_ratios.py FILE

Prints a Markdown table, one row per order and team size, of the two wall
times and their ratio. With --benchmark_repetitions the medians are used,
otherwise the single runs.
"""

from __future__ import annotations

import json
import re
import sys

NAME = re.compile(r"^(BM_RootsLegendre|BM_Floor)/n:(\d+)/threads:(\d+)")
SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def fmt(seconds: float) -> str:
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main(path: str) -> int:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs = data["benchmarks"]
    medians = any(r.get("aggregate_name") == "median" for r in runs)
    times: dict[tuple[int, int], dict[str, float]] = {}
    for r in runs:
        if medians != (r.get("aggregate_name") == "median"):
            continue
        m = NAME.match(r["name"])
        if not m:
            continue
        key = (int(m.group(3)), int(m.group(2)))
        times.setdefault(key, {})[m.group(1)] = r["real_time"] * SCALE[r["time_unit"]]

    ctx = data.get("context", {})
    print(
        f"{ctx.get('date', '')}, {ctx.get('num_cpus', '?')} CPUs, "
        f"load average {', '.join(f'{x:.2f}' for x in ctx.get('load_avg', []))}; "
        f"{'medians of repetitions' if medians else 'single runs'}"
    )
    print()
    print("| threads | n | roots_legendre | per node | floor | per node | roots_legendre / floor |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for (threads, n), t in sorted(times.items()):
        q, f = t.get("BM_RootsLegendre"), t.get("BM_Floor")
        if q is None or f is None:
            continue
        print(f"| {threads} | {n:,} | {fmt(q)} | {fmt(q / n)} | {fmt(f)} | {fmt(f / n)} | {q / f:.3f}× |")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
