#!/usr/bin/env python3
"""quorix.integrate with a rule far larger than memory: time, peak memory, error.

The n-point rule for n = 10^10 would take 160 GB as arrays; integrate makes
and sums it a chunk at a time. This script reports, for one such run:

  - the wall time, against the model n x (c_rule + c_func), where c_rule is
    the cost per node of everything integrate does (the rule's slice on
    [a, b], the weighted pairwise sum, the chunks' fsum)
    and c_func that of the integrand; both are measured first, here, on
    --calibrate nodes with the same chunk size, c_rule with an integrand
    that costs nothing (it returns its argument);
  - the rule's cost per node by stage, from chunks along the rule;
  - the peak resident memory of the process (getrusage), which includes the
    interpreter and NumPy;
  - the value against the closed form, in ulp.

The integrand is exp on [0, 1] (closed form e - 1): cheap, so that the time
is mostly the rule's. Both the rule and the integrand use this machine as it
is: the rule's slices in one OpenMP loop on all cores, the rest on one. The
machine's load is printed before and after; on a shared machine the figures
move with it.

Usage (from the checkout, after the build; a few minutes for n = 10^10):
  tools/dev sh -c 'PYTHONPATH=build/python python3 bench/integrate_large.py'
  tools/dev sh -c 'PYTHONPATH=build/python python3 bench/integrate_large.py --n 1e8'
"""

import argparse
import math
import os
import resource
import time

import numpy as np

import quorix
from quorix import _ext
from quorix._integrate import DEFAULT_CHUNK


def load() -> str:
    one, five, fifteen = os.getloadavg()
    return f"load average {one:.2f}, {five:.2f}, {fifteen:.2f} on {os.cpu_count()} cores"


def seconds(call) -> float:
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def best(repeats: int, call, *args) -> float:
    """The shortest of repeats timed calls of call(*args), in seconds."""
    return min(seconds(lambda: call(*args)) for _ in range(repeats))


def integrand_cost(func, chunk: int, repeats: int) -> float:
    """Seconds per node of func on arrays of chunk nodes in [0, 1]."""
    t = np.linspace(0.0, 1.0, chunk)
    func(t)
    return best(repeats, func, t) / chunk


def breakdown(n: int, chunk: int, repeats: int) -> dict[str, float]:
    """Seconds per node of the stages of a chunk: the rule's slice on [0, 1]
    (the slice in end angles and the map, one parallel loop of the library)
    and the weighted pairwise sum (one core). The map's cost depends on the
    angles, so each stage is the mean over chunks spread over the first half
    of the rule, from the end to the middle (the second half mirrors it)."""
    t, w = np.empty(chunk), np.empty(chunk)
    totals = {"rule on [a, b]": 0.0, "sum": 0.0}
    positions = [max(0, min(i * n // 16, n // 2 - chunk)) for i in range(8)]
    for first in positions:
        totals["rule on [a, b]"] += best(repeats, _ext.gauss_legendre_into, n, first, 0.0, 1.0, t, w)
        totals["sum"] += best(repeats, lambda p, q: float(np.sum(p * q)), w, t)
    return {stage: total / (len(positions) * chunk) for stage, total in totals.items()}


def main() -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("--n", type=float, default=1e10, help="order of the rule (default 1e10)")
    parser.add_argument(
        "--chunk", type=int, default=DEFAULT_CHUNK, help=f"nodes a chunk (default {DEFAULT_CHUNK})"
    )
    parser.add_argument(
        "--calibrate", type=float, default=2**25, help="nodes for the cost model (default 2^25)"
    )
    parser.add_argument("--progress", action="store_true", help="show integrate's progress bar")
    args = parser.parse_args()
    n, chunk, calibrate = int(args.n), args.chunk, int(args.calibrate)
    func, a, b, exact, name = np.exp, 0.0, 1.0, math.e - 1.0, "exp on [0, 1]"

    print(f"quorix.integrate, {name}, n = {n:.4g}, chunk = {chunk}")
    print(f"OMP_NUM_THREADS = {os.environ.get('OMP_NUM_THREADS', 'unset')}; before: {load()}")

    c_func = integrand_cost(func, chunk, repeats=20)
    c_rule = seconds(lambda: quorix.integrate(lambda t: t, a, b, calibrate, chunk=chunk)) / calibrate
    print(
        f"per node: rule {c_rule * 1e9:.1f} ns, integrand {c_func * 1e9:.1f} ns (over {calibrate:.3g} nodes)"
    )
    stages = ", ".join(f"{stage} {cost * 1e9:.1f} ns" for stage, cost in breakdown(n, chunk, 5).items())
    print(f"rule per node by stage: {stages}")

    wall = time.perf_counter()
    value = quorix.integrate(func, a, b, n, chunk=chunk, progress=args.progress)
    wall = time.perf_counter() - wall
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024

    model = n * (c_rule + c_func)
    error = (value - exact) / math.ulp(exact)
    print(f"time: {wall:.1f} s; model n x (rule + integrand) = {model:.1f} s; ratio {wall / model:.3f}")
    print(f"throughput: {n / wall / 1e6:.1f} million nodes/s")
    print(f"peak resident memory: {peak / 2**20:.0f} MiB (rule as arrays: {16 * n / 2**30:.0f} GiB)")
    print(f"value {value!r}, closed form {exact!r}: {error:+.0f} ulp")
    print(f"after: {load()}")


if __name__ == "__main__":
    main()
