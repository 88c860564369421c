#!/usr/bin/env python3
"""Generalised Gauss-Laguerre rules of small and moderate order, Quorix beside SciPy.

Times per call of quorix.roots_genlaguerre(n, alpha) and
scipy.special.roots_genlaguerre(n, alpha) (the eigenvalues of the Jacobi
matrix, O(n^2)), for n = 5, 20, 62, 100, 1000 and each --alphas value. Users
call the small rules in loops, so the figure to read is the ratio: the two
take turns, sample by sample, so that a change of load hits both alike; a
sample is a batch of calls of at least --sample seconds and the median of
--samples samples is kept. Run on one thread, as SciPy's rule is:

    OMP_NUM_THREADS=1 PYTHONPATH=build/python tools/dev python3 bench/laguerre_vs_scipy.py

The machine is usually shared: the load is printed, and only the ratios of
one run are worth comparing.
"""

import argparse
import os
import statistics
import time
import warnings

import scipy.special

import quorix

ORDERS = (5, 20, 62, 100, 1000)


def batch_seconds(call, calls):
    start = time.perf_counter()
    for _ in range(calls):
        call()
    return (time.perf_counter() - start) / calls


def calls_for(call, sample):
    """Calls enough for one batch to last about `sample` seconds."""
    calls = 1
    while batch_seconds(call, calls) * calls < sample:
        calls *= 2
    return calls


def compare(n, alpha, samples, sample):
    methods = {
        "quorix": lambda: quorix.roots_genlaguerre(n, alpha),
        "scipy": lambda: scipy.special.roots_genlaguerre(n, alpha),
    }
    calls = {name: calls_for(call, sample) for name, call in methods.items()}
    times = {name: [] for name in methods}
    for s in range(samples):
        order = list(methods) if s % 2 == 0 else list(reversed(methods))
        for name in order:
            times[name].append(batch_seconds(methods[name], calls[name]))
    return {name: statistics.median(t) for name, t in times.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--alphas", default="0,30", help="comma-separated alphas (default: 0,30)")
    parser.add_argument("--samples", type=int, default=15)
    parser.add_argument("--sample", type=float, default=0.02, help="seconds per sample")
    args = parser.parse_args()
    # SciPy's Newton step overflows in its recurrence for large n and alpha
    # (its rule is still returned); the warnings are not the figures.
    warnings.simplefilter("ignore", RuntimeWarning)
    load = os.getloadavg()[0]
    threads = os.environ.get("OMP_NUM_THREADS", "unset")
    print(f"load {load:.1f}, OMP_NUM_THREADS={threads}, {time.strftime('%Y-%m-%d')}")
    print(f"{'alpha':>6} {'n':>5} {'quorix us':>10} {'scipy us':>9} {'quorix/scipy':>12}")
    for alpha in (float(a) for a in args.alphas.split(",")):
        for n in ORDERS:
            t = compare(n, alpha, args.samples, args.sample)
            ratio = t["quorix"] / t["scipy"]
            print(f"{alpha:6g} {n:5d} {1e6 * t['quorix']:10.1f} {1e6 * t['scipy']:9.1f} {ratio:12.2f}")


if __name__ == "__main__":
    main()
