#!/usr/bin/env python3
"""Nodes one by one through the ufunc quorix.gl_pair, against whole rules.

Times, on one thread, the cost per node of

  ufunc    quorix.gl_pair(n, k) over 10^6 random pairs (n, k), each node
           computed alone (its order's scale, the table or the formula,
           and the mirror, all per element);
  rule     _quorix.roots_legendre(10^6), the whole rule, x = cos(theta);
  angles   quorix.legendre_angles(10^6), the whole rule in angle form,
           the same output as the ufunc's.

The pairs are drawn three ways: orders uniform in [1, 10^6], orders
log-uniform in [1, 2^53 - 1], and the one order 10^6 with random k. The
methods take turns, sample by sample, so that a change of load hits all
alike; the table shows the median per node and the ratio of the ufunc's
throughput to the whole rule's. The machine this runs on is shared: read the
ratios, measured side by side, rather than the times, and mind the load
printed with them. Nothing here asserts a time.

Usage (from the checkout, after a build in build/):
  tools/dev sh -c 'PYTHONPATH=build/python python3 bench/gl_pair_ufunc.py [--samples 15]'
"""

import os

# One thread for the whole rules, as the ufunc's loop has one: the setting
# must be in place before the OpenMP runtime starts, at the first import.
os.environ["OMP_NUM_THREADS"] = "1"

import argparse  # noqa: E402
import statistics  # noqa: E402
import time  # noqa: E402

import numpy as np  # noqa: E402

import _quorix  # noqa: E402
import quorix  # noqa: E402

NODES = 10**6
MAX_ORDER = 2**53 - 1


def random_pairs(kind: str, rng: np.random.Generator) -> tuple[np.ndarray, np.ndarray]:
    if kind == "n uniform in [1, 10^6]":
        n = rng.integers(1, NODES, NODES, endpoint=True, dtype=np.uint64)
    elif kind == "n log-uniform in [1, 2^53 - 1]":
        n = np.exp(rng.uniform(0.0, np.log(MAX_ORDER), NODES)).astype(np.uint64).clip(1, MAX_ORDER)
    else:
        n = np.full(NODES, NODES, dtype=np.uint64)
    # k uniform in [1, n], drawn without the rounding of a float product.
    k = rng.integers(0, np.iinfo(np.uint64).max, NODES, dtype=np.uint64, endpoint=True) % n + 1
    return n, k


def seconds(call) -> float:
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", type=int, default=15, help="timed calls of each method (default 15)")
    options = parser.parse_args()

    rng = np.random.default_rng(20261218)
    kinds = ["n uniform in [1, 10^6]", "n log-uniform in [1, 2^53 - 1]", "n = 10^6, k random"]
    pairs = {kind: random_pairs(kind, rng) for kind in kinds}
    theta, weight = np.empty(NODES), np.empty(NODES)
    methods = {
        f"ufunc, {kind}": (lambda p=p: quorix.gl_pair(*p, out=(theta, weight))) for kind, p in pairs.items()
    }
    methods["rule: _quorix.roots_legendre(10^6)"] = lambda: _quorix.roots_legendre(NODES)
    methods["angles: quorix.legendre_angles(10^6)"] = lambda: quorix.legendre_angles(NODES)

    for call in methods.values():  # warm up: pages, caches, the OpenMP runtime
        call()
    times = {name: [] for name in methods}
    for sample in range(options.samples):
        names = list(methods)
        shift = sample % len(names)
        for name in names[shift:] + names[:shift]:
            times[name].append(seconds(methods[name]))

    per_node = {name: 1e9 * statistics.median(t) / NODES for name, t in times.items()}
    rule = per_node["rule: _quorix.roots_legendre(10^6)"]
    print(
        f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores; one thread; median of {options.samples}"
    )
    print(f"| {'method':<44} | ns per node | throughput / rule's |")
    print(f"|{'-' * 46}|-------------|---------------------|")
    for name, ns in per_node.items():
        print(f"| {name:<44} | {ns:11.1f} | {rule / ns:19.2f} |")


if __name__ == "__main__":
    main()
