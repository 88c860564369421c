#!/usr/bin/env python3
"""The Dask integral across worker processes: throughput against ideal scaling.

For each number of workers W (default 1, 2, 4, 8) a fresh
dask.distributed.LocalCluster of W single-threaded worker processes sums
(w * cos(x)).sum() over quorix.dask.roots_legendre(n, chunks), every block
made on a worker. Dask gives each worker process one OpenMP thread
(OMP_NUM_THREADS=1), so W is the number of cores at work. The table shows
the best of --repeats timed runs after one untimed warm-up, the throughput in
nodes per second, the speed-up over one worker and the efficiency, speed-up /
W (1.0 is ideal scaling).

The figures are only worth reading on a quiet machine: with other work on
the cores the larger clusters get less than their share. The load is
printed with the table.

Usage (from the checkout, after the build; about two minutes):
  tools/dev sh -c 'PYTHONPATH=build/python python3 bench/dask_scaling.py'
  tools/dev sh -c 'PYTHONPATH=build/python python3 bench/dask_scaling.py --n 4e7 --workers 1,2'
"""

import argparse
import math
import os
import time

import distributed
import numpy as np

import quorix.dask


def load() -> str:
    one, five, fifteen = os.getloadavg()
    return f"load average {one:.2f}, {five:.2f}, {fifteen:.2f} on {os.cpu_count()} cores"


def best_time(client: distributed.Client, n: int, blocks: int, repeats: int) -> tuple[float, float]:
    """The best wall time of the integral on this cluster, and its value."""
    x, w = quorix.dask.roots_legendre(n, chunks=-(-n // blocks))
    total = (w * np.cos(x)).sum()
    value = client.compute(total).result()  # warm-up: imports, first tasks
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        client.compute(total).result()
        times.append(time.perf_counter() - start)
    return min(times), float(value)


def main() -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("--n", type=float, default=1e8, help="order of the rule (default 1e8)")
    parser.add_argument("--blocks", type=int, default=64, help="number of blocks (default 64)")
    parser.add_argument("--workers", default="1,2,4,8", help="worker counts (default 1,2,4,8)")
    parser.add_argument("--repeats", type=int, default=2, help="timed runs per cluster (default 2)")
    args = parser.parse_args()
    n = int(args.n)
    counts = [int(c) for c in args.workers.split(",")]

    print(f"(w * cos(x)).sum() for n = {n:.3g} in {args.blocks} blocks; before: {load()}")
    rows = []
    for workers in counts:
        with (
            distributed.LocalCluster(
                n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None
            ) as cluster,
            distributed.Client(cluster) as client,
        ):
            seconds, value = best_time(client, n, args.blocks, args.repeats)
        rows.append((workers, seconds))
        error = (value - 2 * math.sin(1.0)) / math.ulp(2 * math.sin(1.0))
        print(f"  {workers} workers: {seconds:.2f} s, value {value!r} ({error:+.0f} ulp from 2 sin 1)")

    base = rows[0][1] * rows[0][0]
    print()
    print("| worker processes | time (s) | million nodes/s | speed-up | ideal | efficiency |")
    print("|---:|---:|---:|---:|---:|---:|")
    for workers, seconds in rows:
        speedup = base / seconds
        print(
            f"| {workers} | {seconds:.2f} | {n / seconds / 1e6:.1f} | {speedup:.2f} | {workers} | "
            f"{speedup / workers:.2f} |"
        )
    print(f"\nafter: {load()}")


if __name__ == "__main__":
    main()
