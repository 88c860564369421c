#!/usr/bin/env python3
"""Time the Jacobi, Gegenbauer, Hermite and Laguerre rules beside SciPy's; print a Markdown table.

For each rule and n = 10 ... 10^5 (--orders), the median time per call of
the package's SciPy drop-in (quorix.roots_jacobi, ...) on one thread of the
library's pool and on all of them, and of the SciPy function of the same
name and arguments, which does not run on that pool. The Gauss–Legendre
rule is the first row, as the yardstick of the others.

The calls are timed by bench/measure.py's sweep: the methods take turns
sample by sample, so that a change of load hits them alike, and SciPy leaves
the sweep after the order where one call passes --limit seconds (or before
one predicted to take four times that). Before it is timed at an order,
each SciPy rule is computed once and checked: a rule with a NaN or
infinite node or weight is marked NaN, one that raises is marked with the
exception's name, and neither is timed.

    tools/dev python3 bench/families_beside_scipy.py --build build

The table (stdout) comes with the date, the machine and its load (uptime)
at the start and the end; progress goes to stderr.
"""

from __future__ import annotations

import argparse
import datetime
import gc
import math
import pathlib
import sys
import warnings
from collections.abc import Callable
from dataclasses import dataclass

import measure

ORDERS = [10, 100, 1_000, 10_000, 100_000]


@dataclass(frozen=True)
class Rule:
    """A rule as called from both libraries: its label and its arguments after n."""

    label: str
    function: str
    arguments: tuple[float, ...]


RULES = [
    Rule("roots_legendre(n)", "roots_legendre", ()),
    Rule("roots_jacobi(n, 0.9, -0.1)", "roots_jacobi", (0.9, -0.1)),
    Rule("roots_gegenbauer(n, 1.5)", "roots_gegenbauer", (1.5,)),
    Rule("roots_hermite(n)", "roots_hermite", ()),
    Rule("roots_genlaguerre(n, 0.5)", "roots_genlaguerre", (0.5,)),
]


def caller(module: object, rule: Rule) -> Callable[[int], object]:
    fn = getattr(module, rule.function)
    return lambda n: fn(n, *rule.arguments)


def scipy_status(fn: Callable[[int], object], n: int) -> str | None:
    """None if the rule of n nodes is finite; else "NaN" or the exception's name."""
    import numpy as np

    try:
        with np.errstate(all="ignore"), warnings.catch_warnings():
            warnings.simplefilter("ignore")
            x, w = fn(n)  # type: ignore[misc]
    except Exception as error:  # noqa: BLE001 -- every failure is a result here
        return type(error).__name__
    return None if np.isfinite(x).all() and np.isfinite(w).all() else "NaN"


def predicted(times: dict[int, float | str], n: int) -> float:
    """A call's seconds at n, extrapolated from the last two timed orders (0 if fewer)."""
    timed = [(m, t) for m, t in sorted(times.items()) if isinstance(t, float)]
    if len(timed) < 2:
        return 0.0
    (n1, t1), (n2, t2) = timed[-2:]
    p = max(1.0, math.log(t2 / t1) / math.log(n2 / n1))
    return t2 * (n / n2) ** p


def time_scipy(
    fn: Callable[[int], object], args: argparse.Namespace, log: measure.Log
) -> dict[int, float | str]:
    """SciPy's times order by order, each after its check, so that a rule it
    cannot give is reported and not timed; none past --limit."""
    times: dict[int, float | str] = {}
    for n in args.orders:
        if predicted(times, n) > 4 * args.sweep["limit"]:
            log(f"  scipy: stops before n = {n} (predicted {predicted(times, n):.1f} s per call)")
            break
        status = scipy_status(fn, n)
        if status is not None:
            times[n] = status
            log(f"  scipy n = {n}: {status}")
            continue
        times[n] = measure.sweep({"scipy": fn}, [n], ["scipy"], **args.sweep, log=log)["scipy"][n]
        if times[n] > args.sweep["limit"]:
            break
    return times


def time_rule(rule: Rule, teams: list[int], args: argparse.Namespace, log: measure.Log):
    """{column: {n: seconds or status}} for one rule."""
    import scipy.special

    import quorix

    fns = {"quorix": caller(quorix, rule), "scipy": caller(scipy.special, rule)}
    columns: dict[str, dict[int, float | str]] = {}
    for i, threads in enumerate(teams):
        args.bench.set_num_threads(threads)
        log(f"{rule.label}, {threads} threads:")
        columns[f"quorix {threads}"] = dict(
            measure.sweep(fns, args.orders, ["quorix"], **args.sweep, log=log)["quorix"]
        )
        if i > 0:
            continue
        # SciPy once: its threads are not the library's.
        columns["scipy"] = time_scipy(fns["scipy"], args, log)
    return columns


def cell(value: float | str | None) -> str:
    if value is None:
        return "not run"  # predicted to pass four times --limit
    if isinstance(value, str):
        return value
    if value >= 1.0:
        return f"{value:.3g} s"
    return f"{value * 1e3:.3g} ms" if value >= 1e-3 else f"{value * 1e6:.3g} µs"


def ratio(scipy: float | str | None, quorix: float | str | None) -> str:
    if isinstance(scipy, float) and isinstance(quorix, float):
        r = scipy / quorix
        return f"{r:,.0f}×" if r >= 100 else f"{r:.3g}×"
    return ""


def print_table(results: dict[str, dict[str, dict[int, float | str]]], teams: list[int], orders: list[int]):
    one, many = (f"quorix {t}" for t in teams)
    print(f"| rule | n | Quorix, 1 thread | Quorix, {teams[1]} threads | SciPy | SciPy / Quorix (1 thread) |")
    print("|---|---|---|---|---|---|")
    for label, columns in results.items():
        for n in orders:
            q1, qn, s = (columns[c].get(n) for c in (one, many, "scipy"))
            print(f"| {label} | {n:,} | {cell(q1)} | {cell(qn)} | {cell(s)} | {ratio(s, q1)} |")


def parse_args() -> argparse.Namespace:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument(
        "--build",
        type=pathlib.Path,
        default=measure.CHECKOUT / "build-bench",
        help="build directory with python/ (_quorix, quorix) and bench/_quorix_bench",
    )
    ap.add_argument("--orders", default=",".join(map(str, ORDERS)), help="comma-separated orders")
    ap.add_argument("--limit", type=float, default=5.0, help="SciPy stops after a call longer than this (s)")
    ap.add_argument("--sample", type=float, default=0.05, help="least duration of one sample (s)")
    ap.add_argument("--repeats", type=int, default=5, help="samples per method and order")
    args = ap.parse_args()
    args.orders = [int(n) for n in args.orders.split(",")]
    args.sweep = {"limit": args.limit, "sample_seconds": args.sample, "repeats": args.repeats}
    return args


def main() -> int:
    args = parse_args()

    def log(msg: str) -> None:
        print(msg, file=sys.stderr, flush=True)

    _, args.bench = measure.load_modules(args.build)
    import scipy

    all_threads = args.bench.max_threads()
    teams = [1, all_threads]
    started = datetime.datetime.now().astimezone().isoformat(timespec="minutes")
    load_start = measure.uptime()
    gc.disable()
    try:
        results = {rule.label: time_rule(rule, teams, args, log) for rule in RULES}
    finally:
        gc.enable()
        args.bench.set_num_threads(all_threads)
    print(f"{started}, {measure.cpu_model()}, {all_threads} threads, SciPy {scipy.__version__}.")
    print(f"Load at the start: {load_start}; at the end: {measure.uptime()}.\n")
    print_table(results, teams, args.orders)
    return 0


if __name__ == "__main__":
    sys.exit(main())
