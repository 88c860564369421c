#!/usr/bin/env python3
"""Tables and the plot of the benchmarks, from their JSON records; measures nothing.

  report.py [--cpp FILE] [--python FILE] [--plot FILE.png] [--out FILE.md]

--cpp reads the JSON output of quorix_bench (--benchmark_out=FILE
--benchmark_out_format=json; medians where it ran repetitions), --python the
record of bench/measure.py. The report, in Markdown, goes to standard output
and with --out to a file: the machine and its load, ns per node of today's
rule beside the baseline commit's and the two floors with their ratios (C++
and Python), the peers, small calls, the large rule, and the targets of the
rule loop with what was measured for them. --plot draws time per node
against n from the Python record.
"""

from __future__ import annotations

import argparse
import json
import pathlib
import re
import statistics
import sys
from typing import Any

# ---------------------------------------------------------------------------
# Formatting.


def fmt_time(t: float | None) -> str:
    if t is None:
        return ""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if t >= scale:
            return f"{t / scale:.3g} {unit}"
    return f"{t / 1e-9:.3g} ns"


def fmt_ns(t: float | None) -> str:
    return "" if t is None else f"{t * 1e9:.3g}"


def fmt_ratio(r: float | None) -> str:
    if r is None:
        return ""
    if r >= 100:
        return f"{r:,.0f}×"
    return f"{r:.3g}×"


def ratio(a: float | None, b: float | None) -> float | None:
    return a / b if a and b else None


def markdown_table(head: list[str], rows: list[list[str]]) -> list[str]:
    # Text in the first column, figures in the others.
    lines = ["| " + " | ".join(head) + " |", "|---|" + "|".join("---:" for _ in head[1:]) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


# ---------------------------------------------------------------------------
# The C++ record (Google Benchmark's JSON).

CPP_NAME = re.compile(r"^(BM_\w+)/n:(\d+)(?:/path:(\d+))?/threads:(\d+)")
CPP_METHODS = {
    "BM_Baseline": "baseline",
    "BM_RootsLegendre": "quorix",
    "BM_Floor": "floor",
    "BM_PairFloor": "pair_floor",
}
PATHS = {1: "two lanes", 2: "AVX2", 3: "AVX-512F"}
UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def cpp_times(
    data: dict[str, Any],
) -> tuple[dict[tuple[int, int], dict[str, float]], dict[tuple[int, int, str], float], bool]:
    """{(threads, n): {method: s}}, {(threads, n, path): s} and whether they are medians."""
    runs = data["benchmarks"]
    medians = any(r.get("aggregate_name") == "median" for r in runs)
    rules: dict[tuple[int, int], dict[str, float]] = {}
    paths: dict[tuple[int, int, str], float] = {}
    for r in runs:
        if medians != (r.get("aggregate_name") == "median") or r.get("error_occurred") or r.get("skipped"):
            continue
        m = CPP_NAME.match(r["name"])
        if not m:
            continue
        seconds = r["real_time"] * UNIT[r["time_unit"]]
        n, threads = int(m.group(2)), int(m.group(4))
        if m.group(1) in CPP_METHODS:
            times = rules.setdefault((threads, n), {})
            times[CPP_METHODS[m.group(1)]] = seconds
            # The CPU time of the calling thread, which on one thread is all
            # the work and counts only while the thread runs: on a loaded
            # machine a steadier figure than the wall time.
            times[CPP_METHODS[m.group(1)] + " cpu"] = r["cpu_time"] * UNIT[r["time_unit"]]
        elif m.group(1) == "BM_FormulaPath" and m.group(3):
            paths[(threads, n, PATHS.get(int(m.group(3)), m.group(3)))] = seconds
    return rules, paths, medians


def cpp_report(data: dict[str, Any]) -> tuple[list[str], dict[tuple[int, int], dict[str, float]]]:
    rules, paths, medians = cpp_times(data)
    ctx = data.get("context", {})
    out = [
        "### Core (quorix_bench)",
        "",
        f"{ctx.get('date', '')}, {ctx.get('num_cpus', '?')} CPUs, load average "
        f"{', '.join(f'{x:.2f}' for x in ctx.get('load_avg', []))} at the start; "
        f"{'medians of repetitions' if medians else 'single runs'}. Wall time per node in ns; "
        "the ratios are today's rule (quorix) against each of the others, measured in the same run "
        "(on one thread also of the CPU times, which a loaded machine disturbs less).",
        "",
    ]
    head = [
        "threads",
        "n",
        "baseline",
        "quorix",
        "pair floor",
        "floor",
        "quorix / baseline",
        "quorix / pair floor",
        "quorix / floor",
        "quorix / baseline, CPU time",
    ]
    rows = []
    for (threads, n), t in sorted(rules.items()):
        q = t.get("quorix")
        rows.append(
            [
                str(threads),
                f"{n:,}",
                fmt_ns(t["baseline"] / n if "baseline" in t else None),
                fmt_ns(q / n if q else None),
                fmt_ns(t["pair_floor"] / n if "pair_floor" in t else None),
                fmt_ns(t["floor"] / n if "floor" in t else None),
                fmt_ratio(ratio(q, t.get("baseline"))),
                fmt_ratio(ratio(q, t.get("pair_floor"))),
                fmt_ratio(ratio(q, t.get("floor"))),
                fmt_ratio(ratio(t.get("quorix cpu"), t.get("baseline cpu"))) if threads == 1 else "",
            ]
        )
    out += markdown_table(head, rows)
    if paths:
        out += ["", "The rule loop on each instruction set (caller buffers, ns per node):", ""]
        keys = sorted({(threads, n) for threads, n, _ in paths})
        names = [p for p in PATHS.values() if any(k[2] == p for k in paths)]
        rows = [
            [str(threads), f"{n:,}"]
            + [fmt_ns(paths[(threads, n, p)] / n if (threads, n, p) in paths else None) for p in names]
            for threads, n in keys
        ]
        out += markdown_table(["threads", "n"] + names, rows)
    glpair = [
        r
        for r in data["benchmarks"]
        if r["name"].startswith("BM_GLPair") and medians == (r.get("aggregate_name") == "median")
    ]
    if glpair:
        out += [
            "",
            "GLPair, ns per call: "
            + ", ".join(
                f"{r['run_name'].replace('BM_GLPair', '').lstrip('/') or 'n'} {r['real_time'] * UNIT[r['time_unit']] * 1e9:.3g}"
                for r in glpair
            ).replace("FirstTwentyNodes/", "first twenty nodes of ")
            + ".",
        ]
    return out, rules


# ---------------------------------------------------------------------------
# The Python record (bench/measure.py).

LABEL = {
    "quorix": "Quorix roots_legendre",
    "baseline": "baseline commit",
    "pair_floor": "pair floor kernel",
    "floor": "floor kernel",
    "brute": "Quorix roots_legendre_brute (Newton)",
    "scipy": "SciPy roots_legendre",
    "numpy": "NumPy leggauss",
}
STYLE: dict[str, dict[str, Any]] = {
    "quorix": dict(color="C0", marker="o"),
    "baseline": dict(color="C4", marker="x"),
    "pair_floor": dict(color="0.35", marker="", linestyle="--"),
    "floor": dict(color="k", marker="", linestyle=":"),
    "brute": dict(color="C1", marker="s"),
    "scipy": dict(color="C2", marker="^"),
    "numpy": dict(color="C3", marker="v"),
}
METHODS = list(LABEL)
PEERS = ["brute", "scipy", "numpy"]


def sweeps(record: dict[str, Any]) -> list[tuple[int, dict[str, dict[int, float]]]]:
    return [
        (s["threads"], {m: {int(n): t for n, t in r.items()} for m, r in s["results"].items()})
        for s in record.get("sweeps", [])
    ]


def python_header(record: dict[str, Any]) -> list[str]:
    m = record["machine"]
    return [
        f"{record['started']} to {record.get('ended', '?')}; {m['cpu']}, nproc {m['nproc']}, "
        f"OpenMP default team {m['omp_default_team']} (OMP_NUM_THREADS={m['OMP_NUM_THREADS']}, "
        f"OMP_WAIT_POLICY={m['OMP_WAIT_POLICY']}); Python {m['python']}, NumPy {m['numpy']}, "
        f"SciPy {m['scipy']}; baseline {m['baseline_commit'] or '(none)'}.",
        f"At the start: {record['uptime_start']}. At the end: {record.get('uptime_end', '?')}.",
    ]


def python_report(record: dict[str, Any]) -> list[str]:
    out = ["### From Python, with the peers (measure.py)", ""] + python_header(record) + [""]
    settings = record.get("settings", {})
    out += [
        f"Medians of {settings.get('repeats', '?')} samples per method and order, the methods taking "
        "turns. Time per node in ns, and the ratios of the same run.",
        "",
    ]
    for threads, results in sweeps(record):
        present = [m for m in METHODS if results.get(m)]
        peers = [m for m in PEERS if m in present]
        orders = sorted({n for r in results.values() for n in r})
        head = ["n"] + [m.replace("_", " ") for m in present] + ["quorix / baseline", "quorix / pair floor"]
        head += [f"{m} / quorix" for m in peers]
        rows = []
        for n in orders:
            q = results.get("quorix", {}).get(n)
            row = [f"{n:,}"] + [fmt_ns(results[m][n] / n if n in results[m] else None) for m in present]
            row += [
                fmt_ratio(ratio(q, results.get("baseline", {}).get(n))),
                fmt_ratio(ratio(q, results.get("pair_floor", {}).get(n))),
            ]
            row += [fmt_ratio(ratio(results[m].get(n), q)) for m in peers]
            rows.append(row)
        out += [f"{threads} thread{'s' if threads != 1 else ''}:", ""] + markdown_table(head, rows) + [""]
    calls = record.get("small_calls") or []
    if calls:
        out += [f"Small calls, whose cost is all overhead ({record.get('small_calls_threads')} threads):", ""]
        out += markdown_table(
            ["call", "median per call", "fastest sample", "calls per sample"],
            [
                [f"`{c['call']}`", fmt_time(c["median"]), fmt_time(c["fastest"]), f"{c['calls']:,}"]
                for c in calls
            ],
        )
        out.append("")
    out += huge_report(record)
    return out


def huge_medians(record: dict[str, Any]) -> dict[str, float]:
    huge = record.get("huge") or {}
    by: dict[str, list[float]] = {}
    for run in huge.get("runs", []):
        by.setdefault(run["method"], []).append(run["seconds"])
    return {m: statistics.median(ts) for m, ts in by.items()}


def huge_report(record: dict[str, Any]) -> list[str]:
    huge = record.get("huge")
    if not huge:
        return []
    n = huge["n"]
    out = [
        f"One rule of {n:,} nodes ({huge['result_bytes'] / 1e9:.1f} GB of results), a fresh process per call, "
        f"{huge['rounds']} round(s), {huge.get('threads', '?')} threads:",
        "",
    ]
    if huge.get("skipped"):
        return out + [f"skipped: {huge['skipped']}", ""]
    medians = huge_medians(record)
    rows = []
    for m, t in medians.items():
        runs = [r for r in huge["runs"] if r["method"] == m]
        peak = max(r["peak_rss"] for r in runs)
        before = max(r["rss_before"] for r in runs)
        rows.append(
            [
                m.replace("_", " "),
                f"{t:.2f} s",
                fmt_ns(t / n),
                f"{peak / 1e9:.2f} GB",
                f"{(peak - before - huge['result_bytes']) / 2**20:.1f} MiB",
                fmt_ratio(ratio(medians.get("quorix"), t)),
            ]
        )
    out += markdown_table(
        [
            "method",
            "median wall time",
            "ns per node",
            "peak RSS",
            "peak − before − results",
            "quorix / method",
        ],
        rows,
    )
    return out + [""]


def plot(record: dict[str, Any], path: pathlib.Path) -> None:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(10.5, 5.5), dpi=110)
    all_sweeps = sweeps(record)
    for threads, results in all_sweeps:
        for m in METHODS:
            data = results.get(m)
            if not data:
                continue
            ns = sorted(data)
            style = dict(STYLE[m])
            label = LABEL[m]
            if len(all_sweeps) > 1 and m not in ("scipy", "numpy"):
                label += f", {threads} thread{'s' if threads != 1 else ''}"
                if threads == 1:
                    style["alpha"] = 0.5
            ax.loglog(ns, [data[n] / n for n in ns], label=label, markersize=4, **style)
    ax.set_xlabel("order n")
    ax.set_ylabel("time per node (s)")
    ax.set_title("Gauss–Legendre rule of order n from Python, time per node")
    ax.grid(True, which="major", alpha=0.4)
    ax.grid(True, which="minor", alpha=0.1)
    ax.legend(fontsize=7, loc="upper left", bbox_to_anchor=(1.01, 1.0), borderaxespad=0.0)
    fig.text(0.01, 0.005, "\n".join(python_header(record)), fontsize=5.5, color="0.4", wrap=True)
    fig.tight_layout(rect=(0, 0.05, 1, 1))
    path.parent.mkdir(parents=True, exist_ok=True)
    fig.savefig(path)
    plt.close(fig)


# ---------------------------------------------------------------------------
# The targets of the rule loop, against what was measured.


def targets(cpp: dict[tuple[int, int], dict[str, float]], record: dict[str, Any] | None) -> list[str]:
    rows: list[list[str]] = []

    def verdict(ok: bool | None) -> str:
        return "" if ok is None else ("met" if ok else "missed")

    for n in (100_000, 10_000_000):
        t = cpp.get((1, n), {})
        r = ratio(t.get("quorix"), t.get("baseline"))
        rows.append(
            [
                f"one thread, n = {n:,}: at most 0.45× the baseline",
                fmt_ratio(r),
                verdict(None if r is None else r <= 0.45),
            ]
        )
        r = ratio(t.get("quorix"), t.get("pair_floor"))
        rows.append(
            [
                f"one thread, n = {n:,}: within 1.15× of the pair floor",
                fmt_ratio(r),
                verdict(None if r is None else r <= 1.15),
            ]
        )
    slowest = max(
        ((ratio(t.get("quorix"), t.get("baseline")), threads, n) for (threads, n), t in cpp.items()),
        key=lambda x: x[0] or 0.0,
        default=(None, 0, 0),
    )
    if slowest[0] is not None:
        rows.append(
            [
                "no order or team slower than the baseline beyond noise (C++, largest ratio; met up to 1.10×)",
                f"{fmt_ratio(slowest[0])} at n = {slowest[2]:,}, {slowest[1]} threads",
                verdict(slowest[0] <= 1.10),
            ]
        )
    if record and record.get("huge") and not record["huge"].get("skipped"):
        medians = huge_medians(record)
        r = ratio(medians.get("quorix"), medians.get("baseline"))
        n = record["huge"]["n"]
        rows.append(
            [
                f"all threads, {n:,} nodes: at most 0.6× the baseline",
                fmt_ratio(r),
                verdict(None if r is None else r <= 0.6),
            ]
        )
        peak = max(
            (run["peak_rss"] for run in record["huge"]["runs"] if run["method"] == "quorix"), default=None
        )
        if peak:
            extra = peak - record["huge"]["result_bytes"]
            rows.append(
                [
                    f"peak RSS of the {n:,}-node rule: the results and no more",
                    f"{peak / 1e9:.2f} GB ({extra / 2**20:.0f} MiB besides the results)",
                    "",
                ]
            )
    if not rows:
        return []
    return ["### Targets", ""] + markdown_table(["target", "measured", ""], rows) + [""]


def shared_report(text: str) -> list[str]:
    """The figures of bench/oversubscribed.py, its sections one level down."""
    lines = ["### Shared machines", "", "Command: `tools/dev python3 bench/oversubscribed.py`", ""]
    return (
        lines + [f"#### {line[3:]}" if line.startswith("## ") else line for line in text.splitlines()] + [""]
    )


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--cpp", type=pathlib.Path, help="quorix_bench JSON output")
    ap.add_argument("--python", type=pathlib.Path, help="bench/measure.py record")
    ap.add_argument("--plot", type=pathlib.Path, help="write the plot here (PNG; needs --python)")
    ap.add_argument("--out", type=pathlib.Path, help="also write the report to this file")
    ap.add_argument("--shared", type=pathlib.Path, help="the Markdown of bench/oversubscribed.py --out")
    ap.add_argument("--title", default="", help="a heading for the report")
    ap.add_argument("--command", default="", help="the command that measured, for the report's head")
    ap.add_argument(
        "--page", action="store_true", help="head the report as the page docs/performance-results.md"
    )
    args = ap.parse_args()
    if not args.cpp and not args.python:
        ap.error("give --cpp, --python or both")

    cpp: dict[tuple[int, int], dict[str, float]] = {}
    cpp_lines: list[str] = []
    if args.cpp:
        cpp_lines, cpp = cpp_report(json.loads(args.cpp.read_text()))
        cpp_lines.append("")
    record = json.loads(args.python.read_text()) if args.python else None
    lines: list[str] = []
    if args.page:
        lines += [
            "# Performance: figures",
            "",
            "The record of one run of the benchmarks on one machine, written by `tools/bench --docs`; how they "
            "measure and how to read them is in [Performance](performance.md).",
            "",
        ]
    if args.title:
        lines += [f"## {args.title}", ""]
    if args.command:
        lines += [f"Command: `{args.command}`", ""]
    if args.plot and record:
        lines += [f"![time per node against n, log-log]({args.plot.name})", ""]
    lines += targets(cpp, record) + cpp_lines + (python_report(record) if record else [])
    if args.shared:
        lines += shared_report(args.shared.read_text())
    text = "\n".join(lines).rstrip() + "\n"
    sys.stdout.write(text)
    if args.out:
        args.out.write_text(text)
    if args.plot:
        if not record:
            ap.error("--plot needs --python")
        plot(record, args.plot)
        print(f"plot: {args.plot}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
