#!/usr/bin/env python3
"""Two builds of _quorix side by side: back-to-back calls on the default team
and on one thread, and single calls after 100 ms idle, each build in a worker
process of its own (bench/team_size.py's workers), the two taking turns, so
that both see the same load. For a change to the loops' threads, such as
the library's own pool against OpenMP regions.

Each figure is the best of --rounds per-call medians (back to back) or the
median of 15 calls (after idle); the ratio is after / before. With --huge N,
also one rule of N nodes on the default team in a fresh process per build,
--rounds times each, the best of them (16 N bytes of memory).

Usage (from the checkout):
  tools/dev python3 bench/compare_builds.py --before OLD/python --after build-bench/python
A build of an earlier commit, for --before:
  git archive COMMIT | tar -x -C DIR && cmake -S DIR -B DIR/build -G Ninja \\
      -DCMAKE_BUILD_TYPE=Release -DQUORIX_BUILD_PYTHON=ON -DQUORIX_BUILD_TESTS=OFF \\
      -DQUORIX_BUILD_BENCH=OFF && cmake --build DIR/build --target _quorix
"""

from __future__ import annotations

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from team_size import Worker, table  # noqa: E402

BACK_TO_BACK = [("fast", n) for n in (10**4, 10**5, 10**6, 10**7)] + [("brute", 2000)]
ONE_THREAD = [("fast", 10**5), ("fast", 10**7)]
AFTER_IDLE = [("fast", n) for n in (5, 100, 1000, 10**4, 10**5)] + [("brute", 100)]


def name(rule: str, n: int) -> str:
    return f"{'roots_legendre' if rule == 'fast' else 'roots_legendre_brute'}({n})"


def pair(before: pathlib.Path, after: pathlib.Path, threads: int | None) -> dict[str, Worker]:
    return {"before": Worker("before", before, threads), "after": Worker("after", after, threads)}


def back_to_back(
    before: pathlib.Path,
    after: pathlib.Path,
    threads: int | None,
    cases: list[tuple[str, int]],
    rounds: int,
    seconds: float,
) -> None:
    workers = pair(before, after, threads)
    rows = []
    for rule, n in cases:
        medians: dict[str, list[float]] = {label: [] for label in workers}
        for _ in range(rounds):
            for label, worker in workers.items():
                medians[label].append(worker.ask(op="calls", rule=rule, n=n, seconds=seconds)["median"])
        b, a = min(medians["before"]), min(medians["after"])
        rows.append([name(rule, n), f"{b / 1000:.1f}", f"{a / 1000:.1f}", f"{a / b:.2f}x"])
    for worker in workers.values():
        worker.close()
    table(["call", "before, us", "after, us", "after / before"], rows)


def after_idle(before: pathlib.Path, after: pathlib.Path) -> None:
    workers = pair(before, after, None)
    rows = []
    for rule, n in AFTER_IDLE:
        medians = {
            label: statistics.median(worker.ask(op="idle", rule=rule, n=n, offset=0.0, samples=15)["times"])
            for label, worker in workers.items()
        }
        rows.append(
            [
                name(rule, n),
                f"{medians['before'] / 1000:.1f}",
                f"{medians['after'] / 1000:.1f}",
                f"{medians['after'] / medians['before']:.2f}x",
            ]
        )
    for worker in workers.values():
        worker.close()
    table(["call after 100 ms idle", "before, us", "after, us", "after / before"], rows)


HUGE = "import time, _quorix\nt = time.perf_counter()\n_quorix.roots_legendre({n})\nprint(time.perf_counter() - t)"


def huge(before: pathlib.Path, after: pathlib.Path, n: int, rounds: int) -> None:
    seconds: dict[str, list[float]] = {"before": [], "after": []}
    for _ in range(rounds):
        for label, path in (("before", before), ("after", after)):
            env = {**os.environ, "PYTHONPATH": str(path), "OPENBLAS_NUM_THREADS": "1"}
            env.pop("OMP_NUM_THREADS", None)
            run = subprocess.run(
                [sys.executable, "-c", HUGE.format(n=n)], env=env, capture_output=True, text=True, check=True
            )
            seconds[label].append(float(run.stdout))
    b, a = min(seconds["before"]), min(seconds["after"])
    table(
        ["one rule, fresh process", "before, s", "after, s", "after / before"],
        [[f"roots_legendre({n})", f"{b:.3f}", f"{a:.3f}", f"{a / b:.2f}x"]],
    )


def main() -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument(
        "--before", type=pathlib.Path, required=True, help="directory holding the older _quorix"
    )
    parser.add_argument(
        "--after", type=pathlib.Path, required=True, help="directory holding the newer _quorix"
    )
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--huge", type=int, help="also one rule of this many nodes in a fresh process")
    parser.add_argument("--only-huge", action="store_true", help="only the --huge rule")
    args = parser.parse_args()
    before, after = args.before.resolve(), args.after.resolve()
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    print(
        f"{time.strftime('%Y-%m-%dT%H:%M:%S%z')}, {len(os.sched_getaffinity(0))} CPUs, load average {load}\n"
    )
    if not args.only_huge:
        print("Back to back, default team:\n")
        back_to_back(before, after, None, BACK_TO_BACK, args.rounds, 0.5)
        print("Back to back, OMP_NUM_THREADS=1:\n")
        back_to_back(before, after, 1, ONE_THREAD, args.rounds, 0.5)
        after_idle(before, after)
    if args.huge:
        huge(before, after, args.huge, min(args.rounds, 3))
    print("load average at the end " + ", ".join(f"{x:.1f}" for x in os.getloadavg()))


if __name__ == "__main__":
    main()
