#!/usr/bin/env python3
"""Whole Gauss–Legendre rules from Python: Quorix against its peers and a floor.

Times, in one run and interleaved, for n from 5 to 10^7:

  quorix   _quorix.roots_legendre(n)        the direct rule
  floor    _quorix_floor.floor_rule(n)      the per-node arithmetic alone
  brute    _quorix.roots_legendre_brute(n)  Newton's method, O(n^2)
  scipy    scipy.special.roots_legendre(n)
  numpy    numpy.polynomial.legendre.leggauss(n)

The floor kernel is the formula's arithmetic written as plainly as possible
(bench/floor_kernel.cpp) and handed to NumPy the way roots_legendre hands its
result, so quorix / floor is the price of everything Quorix does beyond the
arithmetic, measured like for like.

Each peer is taken up to the order where one call passes --limit seconds.
For every n the methods take turns, sample by sample, in rotating order, so
that a change of load hits all of them alike; a sample is a batch of calls
long enough for the clock, and the table shows the median time per call.
The shared machines this runs on are noisy: read the ratios, which are
measured side by side, rather than the absolute times, and mind the load
that the header records.

Also: the per-call cost of small calls (roots_legendre(5), GLPair(1000, 7))
and, with --huge N, wall time and peak resident memory of one N-node rule in
a fresh subprocess each for Quorix and the floor.

Usage (from the checkout, after tools/bench has built build-bench):
  tools/dev python3 bench/compare.py [--threads all,1] [--plot FILE] ...
"""

from __future__ import annotations

import argparse
import gc
import json
import math
import os
import pathlib
import statistics
import subprocess
import sys
import time

CHECKOUT = pathlib.Path(__file__).resolve().parent.parent

ORDERS = [
    5,
    10,
    20,
    50,
    100,
    200,
    500,
    1000,
    2000,
    5000,
    10_000,
    20_000,
    50_000,
    100_000,
    200_000,
    500_000,
    1_000_000,
    2_000_000,
    5_000_000,
    10_000_000,
]

# Methods in the order of the table's columns. The first two are never
# dropped: they are cheap at every n of the sweep.
METHODS = ["quorix", "floor", "brute", "scipy", "numpy"]
PEERS = ["brute", "scipy", "numpy"]

STYLE = {
    "quorix": dict(color="C0", marker="o"),
    "floor": dict(color="k", marker="", linestyle="--"),
    "brute": dict(color="C1", marker="s"),
    "scipy": dict(color="C2", marker="^"),
    "numpy": dict(color="C3", marker="v"),
}

# Legend texts (matplotlib leaves out labels that start with "_").
LABEL = {
    "quorix": "Quorix roots_legendre",
    "floor": "floor kernel",
    "brute": "Quorix roots_legendre_brute (Newton)",
    "scipy": "SciPy roots_legendre",
    "numpy": "NumPy leggauss",
}


def load_modules(build: pathlib.Path):
    sys.path[:0] = [str(build / "python"), str(build / "bench")]
    import _quorix_bench as _quorix_floor  # noqa: E402

    import _quorix  # noqa: E402

    return _quorix, _quorix_floor


def load_average() -> str:
    try:
        out = subprocess.run(["uptime"], capture_output=True, text=True, check=True).stdout
        return out.strip()
    except OSError, subprocess.CalledProcessError:
        return "load average: " + ", ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])


def make_callables(_quorix, _quorix_floor):
    import numpy.polynomial.legendre as npleg
    import scipy.special

    return {
        "quorix": _quorix.roots_legendre,
        "floor": _quorix_floor.floor_rule,
        "brute": _quorix.roots_legendre_brute,
        "scipy": scipy.special.roots_legendre,
        "numpy": npleg.leggauss,
    }


def time_batch(fn, n: int, calls: int) -> float:
    """Seconds per call over a batch of calls; each result is dropped at once."""
    start = time.perf_counter()
    for _ in range(calls):
        fn(n)
    return (time.perf_counter() - start) / calls


def calls_for(seconds_per_call: float, sample_seconds: float) -> int:
    return max(1, min(100_000, int(sample_seconds / max(seconds_per_call, 1e-9))))


def sweep(fns, orders, active, *, limit, sample_seconds, repeats, log):
    """Median seconds per call, {method: {n: t}}, for the methods in active.

    A method leaves the sweep after the first order at which one call takes
    more than limit seconds, or before an order at which it would take more
    than four times that (extrapolated from its last two orders).
    """
    results = {m: {} for m in active}
    live = list(active)
    for n in orders:
        # Estimate, and drop what would take too long.
        here = []
        for m in live:
            done = sorted(results[m])
            if len(done) >= 2:
                (n1, n2) = done[-2:]
                t1, t2 = results[m][n1], results[m][n2]
                p = max(1.0, math.log(t2 / t1) / math.log(n2 / n1)) if t1 > 0 and t2 > 0 else 1.0
                if t2 * (n / n2) ** p > 4 * limit:
                    log(f"  {m}: stops before n = {n} (predicted {t2 * (n / n2) ** p:.1f} s per call)")
                    continue
            here.append(m)
        live = here
        if not live:
            break
        # Warm-up and batch sizes: one call each, then a calibration batch.
        calls = {}
        for m in live:
            t = time_batch(fns[m], n, 1)
            if t < sample_seconds:
                t = time_batch(fns[m], n, calls_for(t, sample_seconds / 4))
            calls[m] = calls_for(t, sample_seconds)
        # Rounds of one sample per method, each round in another order. Calls
        # of over a second get three samples, not more.
        samples = {m: [] for m in live}
        for r in range(repeats):
            order = live[r % len(live) :] + live[: r % len(live)]
            for m in order:
                if len(samples[m]) >= 3 and min(samples[m]) > 1.0:
                    continue
                samples[m].append(time_batch(fns[m], n, calls[m]))
        for m in live:
            results[m][n] = statistics.median(samples[m])
        log(f"  n = {n:>9}: " + "  ".join(f"{m} {results[m][n]:.3g} s" for m in live))
        for m in list(live):
            if m in PEERS and results[m][n] > limit:
                log(f"  {m}: stops after n = {n}")
                live.remove(m)
    return results


def fmt_time(t: float | None) -> str:
    if t is None:
        return ""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if t >= scale:
            return f"{t / scale:.3g} {unit}"
    return f"{t / 1e-9:.3g} ns"


def fmt_ratio(r: float | None) -> str:
    if r is None:
        return ""
    if r >= 100:
        return f"{r:,.0f}×"
    return f"{r:.3g}×"


def table(results, orders, threads: int) -> str:
    present = [m for m in METHODS if results.get(m)]
    ratio_peers = [m for m in PEERS if m in present]
    head = ["n"] + [m for m in present] + ["quorix / floor"] + [f"{m} / quorix" for m in ratio_peers]
    lines = [
        f"Median time per call, {threads} thread{'s' if threads != 1 else ''}:",
        "",
        "| " + " | ".join(head) + " |",
        "|" + "|".join("---:" for _ in head) + "|",
    ]
    for n in orders:
        if not any(n in results[m] for m in present):
            continue
        q = results.get("quorix", {}).get(n)
        f = results.get("floor", {}).get(n)
        row = [f"{n:,}"]
        row += [fmt_time(results[m].get(n)) for m in present]
        row.append(fmt_ratio(q / f) if q and f else "")
        for m in ratio_peers:
            t = results[m].get(n)
            row.append(fmt_ratio(t / q) if t and q else "")
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def footer(header_lines, end: str) -> str:
    """The load and thread count, for the foot of the plot."""
    return "\n".join([header_lines[0] + "; " + end.replace("uptime at end: ", "end: "), header_lines[1]])


def plot(all_results, path: pathlib.Path, header: str) -> None:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(10.5, 5.5), dpi=110)
    many = len(all_results) > 1
    for threads, results in all_results.items():
        for m in METHODS:
            data = results.get(m)
            if not data:
                continue
            ns = sorted(data)
            style = dict(STYLE[m])
            label = LABEL[m]
            if many and m in ("quorix", "floor", "brute"):
                label += f", {threads} thread{'s' if threads != 1 else ''}"
                if threads == 1:
                    style["alpha"] = 0.55
                    style["linestyle"] = ":" if m == "floor" else "-."
            ax.loglog(ns, [data[n] / n for n in ns], label=label, markersize=4, **style)
    ax.set_xlabel("order n")
    ax.set_ylabel("time per node (s)")
    ax.set_title("Gauss–Legendre rule of order n from Python, time per node")
    ax.grid(True, which="major", alpha=0.4)
    ax.grid(True, which="minor", alpha=0.1)
    ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0), borderaxespad=0.0)
    fig.text(0.01, 0.005, header, fontsize=6, color="0.4")
    fig.tight_layout(rect=(0, 0.04, 1, 1))
    path.parent.mkdir(parents=True, exist_ok=True)
    fig.savefig(path)
    plt.close(fig)


def small_calls(_quorix, _quorix_floor, repeats: int, sample_seconds: float) -> str:
    """Median per-call cost of the calls whose cost is all overhead."""
    cases = [
        ("_quorix.roots_legendre(5)", lambda: _quorix.roots_legendre(5)),
        ("_quorix_floor.floor_rule(5)", lambda: _quorix_floor.floor_rule(5)),
        ("_quorix.GLPair(1000, 7)", lambda: _quorix.GLPair(1000, 7)),
        ("_quorix.GLPair(5, 2)", lambda: _quorix.GLPair(5, 2)),
    ]

    def batch(fn, calls: int) -> float:
        start = time.perf_counter()
        for _ in range(calls):
            fn()
        return (time.perf_counter() - start) / calls

    calls = {}
    for name, fn in cases:
        t = batch(fn, 10)
        calls[name] = calls_for(batch(fn, calls_for(t, sample_seconds / 4)), sample_seconds)
    samples = {name: [] for name, _ in cases}
    for r in range(repeats):
        for name, fn in cases[r % len(cases) :] + cases[: r % len(cases)]:
            samples[name].append(batch(fn, calls[name]))
    lines = ["| call | median per call | fastest sample | calls per sample |", "|---|---:|---:|---:|"]
    for name, _ in cases:
        lines.append(
            f"| `{name}` | {fmt_time(statistics.median(samples[name]))} "
            f"| {fmt_time(min(samples[name]))} | {calls[name]:,} |"
        )
    return "\n".join(lines)


HUGE_CHILD = r"""
import resource, sys, time
sys.path[:0] = [sys.argv[1] + "/python", sys.argv[1] + "/bench"]
method, n = sys.argv[2], int(sys.argv[3])
if method == "quorix":
    import _quorix
    fn = _quorix.roots_legendre
else:
    import _quorix_bench
    fn = _quorix_bench.floor_rule
import numpy

def status(key):
    for line in open("/proc/self/status"):
        if line.startswith(key + ":"):
            return int(line.split()[1]) * 1024
before = status("VmRSS")
start = time.perf_counter()
x, w = fn(n)
seconds = time.perf_counter() - start
after = status("VmRSS")
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
assert x.shape == (n,) and w.shape == (n,)
print(seconds, before, after, peak)
"""


def huge(build: pathlib.Path, n: int, rounds: int, threads: int | None, log) -> str:
    """Wall time and peak RSS of one n-node rule, each in a fresh process."""
    need = 16 * n
    avail = None
    for line in pathlib.Path("/proc/meminfo").read_text().splitlines():
        if line.startswith("MemAvailable:"):
            avail = int(line.split()[1]) * 1024
    if avail is not None and avail < need * 1.1:
        return (
            f"skipped: a rule of {n:,} nodes needs {need / 2**30:.1f} GiB, {avail / 2**30:.1f} GiB available"
        )
    env = dict(os.environ)
    if threads is not None:
        env["OMP_NUM_THREADS"] = str(threads)
    rows = {"quorix": [], "floor": []}
    for r in range(rounds):
        for m in ["quorix", "floor"] if r % 2 == 0 else ["floor", "quorix"]:
            out = subprocess.run(
                [sys.executable, "-c", HUGE_CHILD, str(build), m, str(n)],
                capture_output=True,
                text=True,
                env=env,
                check=True,
            ).stdout
            seconds, before, after, peak = out.split()
            rows[m].append((float(seconds), int(before), int(peak)))
            log(
                f"  {m} n = {n:,}: {float(seconds):.2f} s, peak RSS {int(peak) / 2**30:.3f} GiB, "
                f"RSS before the call {int(before) / 2**20:.0f} MiB, after it {int(after) / 2**30:.3f} GiB"
            )
    lines = [
        f"One rule of {n:,} nodes ({need / 2**30:.2f} GiB of results), fresh process per call, "
        f"{rounds} round(s), threads {threads or 'default'}:",
        "",
        "| method | median wall time | peak RSS | RSS before the call | peak − before − results |",
        "|---|---:|---:|---:|---:|",
    ]
    for m in ("quorix", "floor"):
        ts = [t for t, _, _ in rows[m]]
        peak = max(p for _, _, p in rows[m])
        before = max(b for _, b, _ in rows[m])
        lines.append(
            f"| {m} | {statistics.median(ts):.2f} s | {peak / 2**30:.3f} GiB "
            f"| {before / 2**20:.0f} MiB | {(peak - before - need) / 2**20:.1f} MiB |"
        )
    q = statistics.median(t for t, _, _ in rows["quorix"])
    f = statistics.median(t for t, _, _ in rows["floor"])
    lines.append("")
    lines.append(f"quorix / floor: {q / f:.3f}×")
    return "\n".join(lines)


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument(
        "--build",
        type=pathlib.Path,
        default=CHECKOUT / "build-bench",
        help="build directory with python/_quorix and bench/_quorix_floor",
    )
    ap.add_argument(
        "--threads",
        default="all",
        help="comma-separated team sizes for quorix, floor and brute: numbers or 'all' (default: all)",
    )
    ap.add_argument("--max-n", type=int, default=10_000_000, help="largest order of the sweep")
    ap.add_argument(
        "--limit",
        type=float,
        default=2.0,
        help="a peer stops after the order at which one call takes longer (s)",
    )
    ap.add_argument(
        "--sample", type=float, default=0.02, help="least duration of one sample, a batch of calls (s)"
    )
    ap.add_argument("--repeats", type=int, default=7, help="samples per method and order")
    ap.add_argument(
        "--methods", default=",".join(METHODS), help="comma-separated subset of " + ",".join(METHODS)
    )
    ap.add_argument(
        "--plot", type=pathlib.Path, default=None, help="write the log-log plot here (PNG); default: no plot"
    )
    ap.add_argument(
        "--huge",
        type=int,
        default=0,
        metavar="N",
        help="also time one N-node rule, quorix and floor, in fresh processes",
    )
    ap.add_argument(
        "--huge-rounds", type=int, default=1, help="processes per method for --huge, alternating (default 1)"
    )
    ap.add_argument("--huge-only", action="store_true", help="only the --huge measurement")
    ap.add_argument(
        "--save",
        type=pathlib.Path,
        default=None,
        help="also write the medians of the sweep to this JSON file",
    )
    ap.add_argument(
        "--from",
        dest="from_file",
        type=pathlib.Path,
        default=None,
        help="measure nothing: print the tables and draw the plot of a --save file",
    )
    ap.add_argument(
        "--quick", action="store_true", help="a smoke run: n up to 10^5, short peers, 3 samples, no --huge"
    )
    args = ap.parse_args()

    if args.quick:
        args.max_n = min(args.max_n, 100_000)
        args.limit = min(args.limit, 0.05)
        args.repeats = min(args.repeats, 3)
        args.sample = min(args.sample, 0.005)
        args.huge = 0

    def log(msg: str) -> None:
        print(msg, file=sys.stderr, flush=True)

    if args.from_file:
        saved = json.loads(args.from_file.read_text())
        all_results = {
            int(t): {m: {int(n): v for n, v in r.items()} for m, r in res.items()}
            for t, res in saved["results"].items()
        }
        orders = sorted({n for res in all_results.values() for r in res.values() for n in r})
        print("\n".join(saved["header"]))
        print()
        for threads, results in all_results.items():
            print(table(results, orders, threads))
            print()
        print(saved["end"])
        if args.plot:
            plot(all_results, args.plot, footer(saved["header"], saved["end"]))
            print(f"plot: {args.plot}")
        return 0

    _quorix, _quorix_floor = load_modules(args.build)
    fns = make_callables(_quorix, _quorix_floor)
    all_threads = _quorix_floor.max_threads()
    teams = []
    for item in args.threads.split(","):
        item = item.strip()
        teams.append(all_threads if item == "all" else int(item))
    methods = [m for m in METHODS if m in args.methods.split(",")]
    orders = [n for n in ORDERS if n <= args.max_n]

    import numpy
    import scipy

    header_lines = [
        f"uptime at start: {load_average()}",
        f"nproc {os.cpu_count()}, OpenMP default team {all_threads}, "
        f"OMP_NUM_THREADS={os.environ.get('OMP_NUM_THREADS', '(unset)')}, "
        f"OMP_WAIT_POLICY={os.environ.get('OMP_WAIT_POLICY', '(unset)')}",
        f"Python {sys.version.split()[0]}, NumPy {numpy.__version__}, SciPy {scipy.__version__}",
    ]
    for line in header_lines:
        print(line)
    print()

    if args.huge_only:
        print(huge(args.build, args.huge, args.huge_rounds, None, log))
        print(f"uptime at end: {load_average()}")
        return 0

    gc.disable()
    all_results = {}
    try:
        for threads in teams:
            _quorix_floor.set_num_threads(threads)
            log(f"team size {threads}:")
            # The peers run once, with the first team size; their threads are
            # not ours (SciPy and NumPy do not use OpenMP here).
            active = [m for m in methods if m not in ("scipy", "numpy") or threads == teams[0]]
            all_results[threads] = sweep(
                fns,
                orders,
                active,
                limit=args.limit,
                sample_seconds=args.sample,
                repeats=args.repeats,
                log=log,
            )
            print(table(all_results[threads], orders, threads))
            print()
        _quorix_floor.set_num_threads(all_threads)
        print(f"Small calls, {all_threads} threads, median of {max(args.repeats, 7)} samples:")
        print()
        print(small_calls(_quorix, _quorix_floor, max(args.repeats, 7), args.sample))
        print()
    finally:
        gc.enable()
        _quorix_floor.set_num_threads(all_threads)

    end = f"uptime at end: {load_average()}"
    print(end)
    if args.save:
        args.save.write_text(
            json.dumps({"header": header_lines, "end": end, "results": all_results}, indent=1)
        )
    if args.plot:
        plot(all_results, args.plot, footer(header_lines, end))
        print(f"plot: {args.plot}")
    if args.huge:
        print()
        print(huge(args.build, args.huge, args.huge_rounds, None, log))
        print(f"uptime after the large rule: {load_average()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
