#!/usr/bin/env python3
"""Measure whole Gauss–Legendre rules from Python and write the times as JSON.

Times per call, in one run and interleaved, for n from 5 to 10^7 (--max-n):

  quorix      _quorix.roots_legendre(n)              today's rule
  baseline    _quorix_bench.baseline_rule(n)         the baseline commit's rule
  pair_floor  _quorix_bench.pair_floor_rule(n)       the arithmetic once per mirrored pair
  floor       _quorix_bench.floor_rule(n)            the arithmetic once per node
  brute       _quorix.roots_legendre_brute(n)        Newton's method, O(n^2)
  scipy       scipy.special.roots_legendre(n)
  numpy       numpy.polynomial.legendre.leggauss(n)

The floors are the formula's arithmetic written as plainly as possible
(bench/floor_kernel.cpp); the baseline is an earlier commit's core built into
the benchmark build (bench/CMakeLists.txt). All of them hand their result to
NumPy the way roots_legendre does, so the ratios compare like with like.

For every n the methods take turns, sample by sample, in rotating order, so
that a change of load hits all of them alike; a sample is a batch of calls
long enough for the clock, and the median sample is kept. Each peer leaves
the sweep after the order where one call passes --limit seconds. Also: the
cost of small calls, and with --huge N the wall time and peak resident
memory of one N-node rule, each method in fresh processes.

bench/report.py turns the JSON into tables and the plot. tools/bench runs
both; see docs/performance.md.
"""

from __future__ import annotations

import argparse
import datetime
import gc
import json
import math
import os
import pathlib
import platform
import statistics
import subprocess
import sys
import time
from collections.abc import Callable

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
    20_000_000,
    50_000_000,
    100_000_000,
]

# In the order of the report's columns. The first four are Quorix's own and
# cheap at every n of the sweep; the peers drop out as they get slow.
METHODS = ["quorix", "baseline", "pair_floor", "floor", "brute", "scipy", "numpy"]
PEERS = ["brute", "scipy", "numpy"]
# Methods that run on the OpenMP team and so are measured at every team size.
TEAM_METHODS = ["quorix", "baseline", "pair_floor", "floor", "brute"]
# Methods that --huge times.
HUGE_METHODS = ["quorix", "baseline", "pair_floor", "floor"]

Log = Callable[[str], None]


def load_modules(build: pathlib.Path):
    sys.path[:0] = [str(build / "python"), str(build / "bench")]
    import _quorix_bench  # noqa: E402

    import _quorix  # noqa: E402

    return _quorix, _quorix_bench


def uptime() -> str:
    try:
        return subprocess.run(["uptime"], capture_output=True, text=True, check=True).stdout.strip()
    except OSError, subprocess.CalledProcessError:
        return "load average: " + ", ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])


def cpu_model() -> str:
    try:
        for line in pathlib.Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def make_callables(_quorix, _quorix_bench) -> dict[str, Callable[[int], object]]:
    import numpy.polynomial.legendre as npleg
    import scipy.special

    fns: dict[str, Callable[[int], object]] = {
        "quorix": _quorix.roots_legendre,
        "pair_floor": _quorix_bench.pair_floor_rule,
        "floor": _quorix_bench.floor_rule,
        "brute": _quorix.roots_legendre_brute,
        "scipy": scipy.special.roots_legendre,
        "numpy": npleg.leggauss,
    }
    if _quorix_bench.baseline_commit():
        fns["baseline"] = _quorix_bench.baseline_rule
    return fns


def time_batch(fn: Callable[[int], object], n: int, calls: int) -> float:
    """Seconds per call over a batch of calls; each result is dropped at once."""
    start = time.perf_counter()
    for _ in range(calls):
        fn(n)
    return (time.perf_counter() - start) / calls


def calls_for(seconds_per_call: float, sample_seconds: float) -> int:
    return max(1, min(100_000, int(sample_seconds / max(seconds_per_call, 1e-9))))


def sweep(fns, orders, active, *, limit: float, sample_seconds: float, repeats: int, log: Log):
    """Median seconds per call, {method: {n: t}}, for the methods in active.

    A peer leaves the sweep after the first order at which one call takes
    more than limit seconds, and every method before an order at which it
    would take more than four times that (extrapolated from its last two
    orders).
    """
    results: dict[str, dict[int, float]] = {m: {} for m in active}
    live = list(active)
    for n in orders:
        here = []
        for m in live:
            done = sorted(results[m])
            if len(done) >= 2:
                n1, n2 = done[-2:]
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
        samples: dict[str, list[float]] = {m: [] for m in live}
        for r in range(repeats):
            for m in live[r % len(live) :] + live[: r % len(live)]:
                if len(samples[m]) >= 3 and min(samples[m]) > 1.0:
                    continue
                samples[m].append(time_batch(fns[m], n, calls[m]))
        for m in live:
            results[m][n] = statistics.median(samples[m])
        log(f"  n = {n:>11,}: " + "  ".join(f"{m} {results[m][n]:.3g} s" for m in live))
        for m in list(live):
            if m in PEERS and results[m][n] > limit:
                log(f"  {m}: stops after n = {n}")
                live.remove(m)
    return results


def small_calls(_quorix, _quorix_bench, repeats: int, sample_seconds: float) -> list[dict[str, object]]:
    """Median per-call cost of calls whose cost is all overhead."""
    cases: list[tuple[str, Callable[[], object]]] = [
        ("_quorix.roots_legendre(5)", lambda: _quorix.roots_legendre(5)),
        ("_quorix_bench.floor_rule(5)", lambda: _quorix_bench.floor_rule(5)),
        ("_quorix.roots_legendre(1000)", lambda: _quorix.roots_legendre(1000)),
        ("_quorix.GLPair(1000, 7)", lambda: _quorix.GLPair(1000, 7)),
        ("_quorix.GLPair(5, 2)", lambda: _quorix.GLPair(5, 2)),
    ]

    def batch(fn: Callable[[], object], calls: int) -> float:
        start = time.perf_counter()
        for _ in range(calls):
            fn()
        return (time.perf_counter() - start) / calls

    calls = {}
    for name, fn in cases:
        t = batch(fn, 10)
        calls[name] = calls_for(batch(fn, calls_for(t, sample_seconds / 4)), sample_seconds)
    samples: dict[str, list[float]] = {name: [] for name, _ in cases}
    for r in range(repeats):
        for name, fn in cases[r % len(cases) :] + cases[: r % len(cases)]:
            samples[name].append(batch(fn, calls[name]))
    return [
        {
            "call": name,
            "median": statistics.median(samples[name]),
            "fastest": min(samples[name]),
            "calls": calls[name],
        }
        for name, _ in cases
    ]


# One rule in a fresh interpreter: wall time, and resident memory before the
# call and at its peak.
HUGE_CHILD = r"""
import resource, sys, time
sys.path[:0] = [sys.argv[1] + "/python", sys.argv[1] + "/bench"]
method, n = sys.argv[2], int(sys.argv[3])
if method == "quorix":
    import _quorix
    fn = _quorix.roots_legendre
else:
    import _quorix_bench
    fn = getattr(_quorix_bench, method + "_rule")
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


def huge(build: pathlib.Path, n: int, rounds: int, methods: list[str], log: Log) -> dict[str, object]:
    """Wall time and peak RSS of one n-node rule per fresh process, methods alternating."""
    need = 16 * n
    avail = None
    for line in pathlib.Path("/proc/meminfo").read_text().splitlines():
        if line.startswith("MemAvailable:"):
            avail = int(line.split()[1]) * 1024
    record: dict[str, object] = {"n": n, "result_bytes": need, "rounds": rounds, "runs": []}
    if avail is not None and avail < need * 1.1:
        record["skipped"] = (
            f"a rule of {n:,} nodes needs {need / 2**30:.1f} GiB, {avail / 2**30:.1f} GiB available"
        )
        log(f"  huge: skipped, {record['skipped']}")
        return record
    runs: list[dict[str, object]] = []
    for r in range(rounds):
        for m in methods[r % len(methods) :] + methods[: r % len(methods)]:
            out = subprocess.run(
                [sys.executable, "-c", HUGE_CHILD, str(build), m, str(n)],
                capture_output=True,
                text=True,
                check=True,
            ).stdout
            seconds, before, after, peak = out.split()
            runs.append(
                {
                    "method": m,
                    "seconds": float(seconds),
                    "rss_before": int(before),
                    "rss_after": int(after),
                    "peak_rss": int(peak),
                }
            )
            log(f"  {m} n = {n:,}: {float(seconds):.2f} s, peak RSS {int(peak) / 2**30:.3f} GiB")
    record["runs"] = runs
    return record


def parse_args() -> argparse.Namespace:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument(
        "--build",
        type=pathlib.Path,
        default=CHECKOUT / "build-bench",
        help="build directory with python/_quorix and bench/_quorix_bench",
    )
    ap.add_argument("--out", type=pathlib.Path, required=True, help="write the JSON record here")
    ap.add_argument(
        "--threads",
        default="all,1",
        help="comma-separated team sizes, numbers or 'all' (default: all,1)",
    )
    ap.add_argument("--max-n", type=int, default=10_000_000, help="largest order of the sweep")
    ap.add_argument(
        "--limit",
        type=float,
        default=2.0,
        help="a peer stops after the order at which one call takes longer (s)",
    )
    ap.add_argument("--sample", type=float, default=0.02, help="least duration of one sample (s)")
    ap.add_argument("--repeats", type=int, default=7, help="samples per method and order")
    ap.add_argument(
        "--methods", default=",".join(METHODS), help="comma-separated subset of " + ",".join(METHODS)
    )
    ap.add_argument("--huge", type=int, default=0, metavar="N", help="also time one N-node rule per method")
    ap.add_argument("--huge-rounds", type=int, default=1, help="fresh processes per method for --huge")
    ap.add_argument(
        "--huge-methods", default=",".join(HUGE_METHODS), help="methods for --huge (default: %(default)s)"
    )
    ap.add_argument("--huge-only", action="store_true", help="only the --huge measurement")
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
    return args


def main() -> int:
    args = parse_args()

    def log(msg: str) -> None:
        print(msg, file=sys.stderr, flush=True)

    _quorix, _quorix_bench = load_modules(args.build)
    fns = make_callables(_quorix, _quorix_bench)
    all_threads = _quorix_bench.max_threads()
    teams = [all_threads if t.strip() == "all" else int(t) for t in args.threads.split(",")]
    methods = [m for m in METHODS if m in args.methods.split(",") and m in fns]
    orders = [n for n in ORDERS if n <= args.max_n]

    import numpy
    import scipy

    record: dict[str, object] = {
        "kind": "quorix bench/measure.py",
        "started": datetime.datetime.now().astimezone().isoformat(timespec="seconds"),
        "uptime_start": uptime(),
        "machine": {
            "cpu": cpu_model(),
            "nproc": os.cpu_count(),
            "omp_default_team": all_threads,
            "OMP_NUM_THREADS": os.environ.get("OMP_NUM_THREADS"),
            "OMP_WAIT_POLICY": os.environ.get("OMP_WAIT_POLICY"),
            "python": sys.version.split()[0],
            "numpy": numpy.__version__,
            "scipy": scipy.__version__,
            "baseline_commit": _quorix_bench.baseline_commit(),
        },
        "settings": {k: (str(v) if isinstance(v, pathlib.Path) else v) for k, v in vars(args).items()},
        "sweeps": [],
        "small_calls": [],
    }
    log(f"{record['uptime_start']}; teams {teams}; methods {methods}")

    if not args.huge_only:
        gc.disable()
        try:
            for threads in teams:
                _quorix_bench.set_num_threads(threads)
                log(f"team size {threads}:")
                # The peers run once, with the first team size; their threads
                # are not OpenMP's (SciPy and NumPy do not use it here).
                active = [m for m in methods if m in TEAM_METHODS or threads == teams[0]]
                results = sweep(
                    fns,
                    orders,
                    active,
                    limit=args.limit,
                    sample_seconds=args.sample,
                    repeats=args.repeats,
                    log=log,
                )
                record["sweeps"].append(  # type: ignore[attr-defined]
                    {
                        "threads": threads,
                        "results": {m: {str(n): t for n, t in r.items()} for m, r in results.items()},
                    }
                )
            _quorix_bench.set_num_threads(all_threads)
            record["small_calls"] = small_calls(_quorix, _quorix_bench, max(args.repeats, 7), args.sample)
            record["small_calls_threads"] = all_threads
        finally:
            gc.enable()
            _quorix_bench.set_num_threads(all_threads)
    if args.huge:
        huge_methods = [m for m in args.huge_methods.split(",") if m in fns]
        record["huge"] = huge(args.build, args.huge, args.huge_rounds, huge_methods, log)
        record["huge"]["threads"] = all_threads  # type: ignore[index]

    record["ended"] = datetime.datetime.now().astimezone().isoformat(timespec="seconds")
    record["uptime_end"] = uptime()
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(json.dumps(record, indent=1) + "\n")
    log(f"wrote {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
