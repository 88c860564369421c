#!/usr/bin/env python3
"""Run the Lobatto and Radau benchmarks of quorix_bench and plot them.

Prints a Markdown table of the wall time of each rule, its time per node and
its ratio to the Gauss–Legendre rule measured beside it, and writes a log-log
plot of the time per node against n (one thread and all threads, and the
Newton reference rules).

Usage:
    tools/dev python3 bench/lobatto_radau_plot.py [--bench build-bench/bench/quorix_bench]
        [--plot docs/lobatto-radau.png] [--max-n 100000000] [--repetitions 3]
"""

import argparse
import json
import os
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def run(bench, max_n, repetitions):
    """{(family, kind, threads): {n: median seconds}} from quorix_bench's JSON."""
    command = [
        str(bench),
        "--benchmark_filter=BM_EndRules",
        "--benchmark_format=json",
        f"--benchmark_repetitions={repetitions}",
        "--benchmark_report_aggregates_only=true",
    ]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    times = defaultdict(dict)
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name", "median") != "median":
            continue
        # e.g. "BM_EndRules/lobatto/n:1000/threads:1/real_time_median"
        parts = entry["run_name"].split("/")
        kind = "newton" if parts[0] == "BM_EndRulesBrute" else "direct"
        family = parts[1]
        n = int(parts[2].split(":")[1])
        threads = int(parts[3].split(":")[1])
        if n <= max_n:
            times[(family, kind, threads)][n] = entry["real_time"] * 1e-6  # microseconds
    return times, report["context"]


def table(times):
    lines = [
        "| rule | threads | n | time | per node | / Gauss–Legendre |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for (family, kind, threads), by_n in sorted(times.items()):
        for n, seconds in sorted(by_n.items()):
            gauss = times[("legendre", kind, threads)].get(n)
            ratio = f"{seconds / gauss:.2f}" if gauss else ""
            name = family if kind == "direct" else f"{family} (Newton)"
            lines.append(
                f"| {name} | {threads} | {n:.0e} | {seconds * 1e3:.3f} ms | {seconds / n * 1e9:.1f} ns | {ratio} |"
            )
    return "\n".join(lines)


def plot(times, path, load):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    styles = {"legendre": "k", "lobatto": "tab:blue", "radau": "tab:orange"}
    figure, axes = plt.subplots(figsize=(7.5, 4.8))
    for (family, kind, threads), by_n in sorted(times.items()):
        ns = sorted(by_n)
        marker = "o" if threads == 1 else "s"
        line = ":" if kind == "newton" else ("-" if threads == 1 else "--")
        label = f"{family}, {'Newton reference' if kind == 'newton' else 'direct'}, {threads} thread(s)"
        axes.loglog(
            ns, [by_n[n] / n * 1e9 for n in ns], line, marker=marker, color=styles[family], label=label
        )
    axes.set_xlabel("n")
    axes.set_ylabel("wall time per node (ns)")
    axes.set_title(f"Whole rules, median of repetitions (load average {load})")
    axes.grid(True, which="both", alpha=0.3)
    axes.legend(fontsize=7)
    figure.tight_layout()
    figure.savefig(path, dpi=110)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", type=Path, default=ROOT / "build-bench" / "bench" / "quorix_bench")
    parser.add_argument("--plot", type=Path, default=ROOT / "docs" / "lobatto-radau.png")
    parser.add_argument("--max-n", type=int, default=10**8)
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args(argv)
    load = ", ".join(f"{v:.1f}" for v in os.getloadavg())
    times, context = run(args.bench, args.max_n, args.repetitions)
    print(f"{context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz; load average before: {load}")
    print(table(times))
    plot(times, args.plot, load)
    print(f"wrote {args.plot}", file=sys.stderr)


if __name__ == "__main__":
    main()
