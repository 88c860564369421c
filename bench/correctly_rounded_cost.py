#!/usr/bin/env python3
"""The cost of the correctly rounded default against the fast rule, from
Python as users call them, on one thread and on all of them.

For each n and team size the two calls take turns: a round times each of
them as the minimum of repeated calls (enough calls for about --seconds),
one right after the other, and the table shows the median over --rounds
rounds of each minimum and of the ratio of the two within a round, so that a
change of load between rounds moves both alike. The machine's load average
is printed with the table.

    PYTHONPATH=build/python tools/dev python3 bench/correctly_rounded_cost.py --functions all

(from a build; with an installed quorix, without PYTHONPATH).
"""

from __future__ import annotations

import argparse
import os
import statistics
import time
from collections.abc import Callable

import numpy as np
import threadpoolctl

import quorix

ORDERS = [1_000, 10_000, 100_000, 1_000_000, 10_000_000]

# Each function as users call it, the default (correctly rounded) and fast.
FUNCTIONS: dict[str, Callable[[int, bool], object]] = {
    "roots_legendre": lambda n, cr: quorix.roots_legendre(n, correctly_rounded=cr),
    "gauss_legendre": lambda n, cr: quorix.gauss_legendre(n, 0.0, 3.0, correctly_rounded=cr),
    "legendre_angles": lambda n, cr: quorix.legendre_angles(n, correctly_rounded=cr),
    "rule_slice": lambda n, cr: quorix.rule_slice(n, None, None, correctly_rounded=cr),
    "roots_sh_legendre": lambda n, cr: quorix.roots_sh_legendre(n, correctly_rounded=cr),
    "barycentric_weights": lambda n, cr: quorix.barycentric_weights(n, correctly_rounded=cr),
    # fixed_quad keeps the rules of its last orders: repeated calls time the
    # map and the integrand, not the rule.
    "fixed_quad": lambda n, cr: quorix.fixed_quad(np.cos, 0.0, 3.0, n=n, correctly_rounded=cr),
    "integrate": lambda n, cr: quorix.integrate(np.cos, 0.0, 3.0, n, correctly_rounded=cr),
}


def minimum_time(call: Callable[[], object], seconds: float) -> float:
    """The least time of repeated calls, over about `seconds` (at least 3 calls)."""
    best = float("inf")
    calls = 0
    start = time.perf_counter()
    while calls < 3 or time.perf_counter() - start < seconds:
        t0 = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - t0)
        calls += 1
    return best


def measure(name: str, n: int, rounds: int, seconds: float) -> tuple[float, float, float]:
    """Median fast time, median correctly rounded time, median ratio."""
    function = FUNCTIONS[name]
    fast_times, exact_times, ratios = [], [], []
    for r in range(rounds):
        # Alternate which goes first, so that neither always follows the other.
        order = (False, True) if r % 2 == 0 else (True, False)
        times = {cr: minimum_time(lambda cr=cr: function(n, cr), seconds) for cr in order}
        fast_times.append(times[False])
        exact_times.append(times[True])
        ratios.append(times[True] / times[False])
    return statistics.median(fast_times), statistics.median(exact_times), statistics.median(ratios)


def milliseconds(t: float) -> str:
    return f"{t * 1e3:.3g} ms"


def main() -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument(
        "--functions",
        default="roots_legendre",
        help="comma-separated, of " + ", ".join(FUNCTIONS) + "; or all",
    )
    parser.add_argument("--orders", default=",".join(map(str, ORDERS)))
    parser.add_argument("--threads", default=f"1,{os.cpu_count()}", help="team sizes (comma-separated)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=0.3, help="time per minimum")
    args = parser.parse_args()

    print(f"load average at the start: {', '.join(f'{x:.1f}' for x in os.getloadavg())}")
    print("| function | n | threads | fast | correctly rounded | ratio (median of rounds) |")
    print("|---|---:|---:|---:|---:|---:|")
    names = list(FUNCTIONS) if args.functions == "all" else args.functions.split(",")
    for name in names:
        for threads in map(int, args.threads.split(",")):
            with threadpoolctl.threadpool_limits(limits=threads, user_api="openmp"):
                for n in map(int, args.orders.split(",")):
                    fast, exact, ratio = measure(name, n, args.rounds, args.seconds)
                    print(
                        f"| {name} | {n:.0e} | {threads} | {milliseconds(fast)} | {milliseconds(exact)} "
                        f"| {ratio:.2f} |",
                        flush=True,
                    )
    print(f"load average at the end: {', '.join(f'{x:.1f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
