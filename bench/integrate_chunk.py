#!/usr/bin/env python3
"""What quorix.integrate spends on each chunk besides the rule and func.

Two costs of its design, each beside the chunk's rule:

  - a new node array for every chunk, so that func may keep the array it
    was given (a buffer used again would be overwritten by the next chunk):
    the chunk of the rule on [a, b] written into a new array each time,
    against the same chunk into one array used again;
  - the exact sum of the chunks' sums (quorix._exact_sum): one addition of
    a chunk's sum, for a value of one element, of 3 and of 3 complex ones.

Each figure is the minimum and the median of --repeats calls. The machine's
load is printed before and after; on a shared machine the figures move
with it.

Usage (from the checkout, after the build; about ten seconds):
  tools/dev sh -c 'PYTHONPATH=build/python python3 bench/integrate_chunk.py'
  tools/dev sh -c 'OMP_NUM_THREADS=1 PYTHONPATH=build/python python3 bench/integrate_chunk.py'
"""

import argparse
import os
import statistics
import time

import numpy as np

from quorix import _ext
from quorix._exact_sum import ExactSum
from quorix._integrate import DEFAULT_CHUNK


def timed(call, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--chunk", type=int, default=DEFAULT_CHUNK)
    parser.add_argument("--repeats", type=int, default=40)
    args = parser.parse_args()
    size, n = args.chunk, 10**9
    print(f"load average before: {os.getloadavg()[0]:.1f}; chunk of {size} nodes of the {n}-point rule")

    w, kept = np.empty(size), np.empty(size)

    def new_array():
        _ext.gauss_legendre_into(n, 0, 0.0, 1.0, np.empty(size), w)

    def same_array():
        _ext.gauss_legendre_into(n, 0, 0.0, 1.0, kept, w)

    for name, call in [("new node array", new_array), ("one node array", same_array)] * 2:
        best, median = timed(call, args.repeats)
        print(f"  {name:<16} min {best * 1e3:8.3f} ms   median {median * 1e3:8.3f} ms")

    for name, value in [
        ("one float", 0.123456789),
        ("3 floats", np.array([0.1, 2.5e-300, 7e10])),
        ("3 complex", np.array([0.1 + 1j, 2.5e-300j, 7e10 - 3e-5j])),
    ]:
        total = ExactSum()
        best, median = timed(lambda value=value, total=total: total.add(value), args.repeats * 100)
        print(f"  exact sum, {name:<10} min {best * 1e6:8.3f} us   median {median * 1e6:8.3f} us")
    print(f"load average after: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
