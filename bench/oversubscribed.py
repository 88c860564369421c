#!/usr/bin/env python3
"""Quorix on a machine it shares with other work: the default team against
one thread (OMP_NUM_THREADS=1) where the cores are taken, and the CPU time
its threads spend between calls where they are not.

Parts (--parts, all by default):

  loaded  the benchmark starts twice as many busy processes as the process
          may use CPUs (each ends by itself after --load-seconds, and the
          benchmark ends them when it is done), then times warm calls back
          to back of roots_legendre at n = 10^4, 10^5, 10^6 and of the
          Newton rule roots_legendre_brute at n = 2000, in two worker
          processes that take turns: the default team and one thread
          (target: the default at most 1.25x one thread)
  pool    no load of its own: a ProcessPoolExecutor (spawn) with one worker
          per CPU, all calling at once roots_legendre(5000) and
          roots_legendre_brute(1000) back to back (target: 1.25x)
  shared  four processes sharing four cores (CPU affinity, --cores), each
          calling the same back to back (target: 1.25x)
  idle    no load: calls of roots_legendre(10^5) with 10 ms pauses (sleep)
          between them for --idle-seconds; the CPU time of the process over
          its wall time, that is the CPUs it kept busy on average (target:
          at most 2), beside the time of the calls themselves

Each figure is the median of per-call medians over --rounds rounds (loaded)
or over the workers (pool, shared). A busy machine moves them by tens of
percent from run to run; only the ratios of one run, measured side by side,
are worth comparing. The header records the load average.

Usage (from the checkout; the modules of --python, default build/python):
  tools/dev python3 bench/oversubscribed.py [--quick] [--parts loaded,pool,shared,idle] [--out FILE]
tools/bench runs it after measure.py; --out FILE keeps the Markdown it
prints, which bench/report.py --shared FILE adds to the figures page.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import contextlib
import io
import json
import multiprocessing
import os
import pathlib
import statistics
import subprocess
import sys
import time
import typing
from collections.abc import Iterable, Sequence

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from team_size import Worker, parse_cpus, table, verdict  # noqa: E402

CHECKOUT = pathlib.Path(__file__).resolve().parent.parent
CPUS = len(os.sched_getaffinity(0))
TARGET = 1.25
IDLE_TARGET_CPUS = 2.0

LOADED_CASES = [("fast", 10**4), ("fast", 10**5), ("fast", 10**6), ("brute", 2000)]
SHARED_CASES = [("fast", 5000), ("brute", 1000)]

# A busy process that ends by itself: the load can outlive the benchmark by
# --load-seconds at most, whatever happens to it.
BUSY = "import time\nend = time.monotonic() + {seconds}\nwhile time.monotonic() < end:\n    pass\n"


def header() -> None:
    print(
        f"{time.strftime('%Y-%m-%dT%H:%M:%S%z')}, {CPUS} CPUs, load average "
        + ", ".join(f"{x:.2f}" for x in os.getloadavg())
        + " at the start\n"
    )


def ratio_row(case: tuple[str, int], default: float, one: float) -> list[str]:
    rule, n = case
    name = "roots_legendre" if rule == "fast" else "roots_legendre_brute"
    return [
        f"{name}({n})",
        f"{default / 1000:.1f}",
        f"{one / 1000:.1f}",
        f"{default / one:.2f}x",
        verdict(default / one <= TARGET),
    ]


RATIO_HEADER = ["call", "default, us", "one thread, us", "default / one", f"within {TARGET}x"]


# Loaded ---------------------------------------------------------------------


def start_load(processes: int, seconds: float) -> list[subprocess.Popen[bytes]]:
    return [subprocess.Popen([sys.executable, "-c", BUSY.format(seconds=seconds)]) for _ in range(processes)]


def end_load(load: Iterable[subprocess.Popen[bytes]]) -> None:
    for process in load:
        process.kill()
    for process in load:
        process.wait()


def loaded(python: pathlib.Path, rounds: int, seconds: float, load_seconds: float) -> None:
    print(f"## Loaded: {2 * CPUS} busy processes on {CPUS} CPUs\n")
    workers = {"default": Worker("default", python, None), "one": Worker("one", python, 1)}
    load = start_load(2 * CPUS, load_seconds)
    try:
        time.sleep(5.0)  # the kernel updates the load average every 5 s
        print("load average " + ", ".join(f"{x:.2f}" for x in os.getloadavg()) + " once the load ran 5 s\n")
        rows = []
        for rule, n in LOADED_CASES:
            medians: dict[str, list[float]] = {"default": [], "one": []}
            for _ in range(rounds):
                for label, worker in workers.items():
                    medians[label].append(worker.ask(op="calls", rule=rule, n=n, seconds=seconds)["median"])
            rows.append(
                ratio_row((rule, n), statistics.median(medians["default"]), statistics.median(medians["one"]))
            )
        table(RATIO_HEADER, rows)
    finally:
        end_load(load)
        for worker in workers.values():
            worker.close()


# Process pools and shared cores ----------------------------------------------


def pool_task(python: str, rule: str, n: int, start: float, seconds: float) -> float:
    """In a worker of the pool: the median call, timed from `start` (a
    wall-clock time shared by all workers) for `seconds`."""
    sys.path.insert(0, python)  # spawn hands the workers the parent's sys.path
    import _quorix

    call = _quorix.roots_legendre if rule == "fast" else _quorix.roots_legendre_brute
    call(n)
    while time.time() < start:
        time.sleep(0.001)
    times = []
    end = start + seconds
    while not times or time.time() < end:
        t = time.perf_counter_ns()
        call(n)
        times.append(time.perf_counter_ns() - t)
    return statistics.median(times)


def pool_median(python: pathlib.Path, threads: int | None, rule: str, n: int, seconds: float) -> float:
    saved = dict(os.environ)
    os.environ["OPENBLAS_NUM_THREADS"] = "1"
    os.environ.pop("OMP_NUM_THREADS", None)
    if threads is not None:
        os.environ["OMP_NUM_THREADS"] = str(threads)
    try:
        context = multiprocessing.get_context("spawn")
        with concurrent.futures.ProcessPoolExecutor(CPUS, mp_context=context) as pool:
            start = time.time() + 3.0  # every worker started and warm
            futures = [pool.submit(pool_task, str(python), rule, n, start, seconds) for _ in range(CPUS)]
            return statistics.median(f.result() for f in futures)
    finally:
        os.environ.clear()
        os.environ.update(saved)


def process_pool(python: pathlib.Path, seconds: float) -> None:
    print(f"## Process pool: {CPUS} spawned workers on {CPUS} CPUs, all calling at once\n")
    rows = [
        ratio_row(case, pool_median(python, None, *case, seconds), pool_median(python, 1, *case, seconds))
        for case in SHARED_CASES
    ]
    table(RATIO_HEADER, rows)


def shared_median(
    python: pathlib.Path, threads: int | None, cores: str, rule: str, n: int, seconds: float
) -> float:
    workers = [Worker(f"shared {i}", python, threads, cores) for i in range(len(parse_cpus(cores)))]
    try:
        for w in workers:
            w.send(op="calls", rule=rule, n=n, seconds=seconds)
        return statistics.median(w.receive()["median"] for w in workers)
    finally:
        for w in workers:
            w.close()


def shared_cores(python: pathlib.Path, cores: str, seconds: float) -> None:
    count = len(parse_cpus(cores))
    print(f"## {count} processes sharing {count} cores ({cores}), all calling at once\n")
    rows = [
        ratio_row(
            case,
            shared_median(python, None, cores, *case, seconds),
            shared_median(python, 1, cores, *case, seconds),
        )
        for case in SHARED_CASES
    ]
    table(RATIO_HEADER, rows)


# Idle -------------------------------------------------------------------------

IDLE_SCRIPT = """
import json, resource, sys, time
import _quorix
_quorix.roots_legendre(10**5)
calls = 0.0
def cpu():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime
start_wall, start_cpu = time.perf_counter(), cpu()
end = start_wall + {seconds}
while time.perf_counter() < end:
    t = time.perf_counter()
    _quorix.roots_legendre(10**5)
    calls += time.perf_counter() - t
    time.sleep(0.01)
wall = time.perf_counter() - start_wall
print(json.dumps({{"cpus": (cpu() - start_cpu) / wall, "calls": calls / wall}}))
"""


def idle(python: pathlib.Path, seconds: float) -> None:
    print("## Idle machine: roots_legendre(10^5) with 10 ms pauses\n")
    env = {**os.environ, "PYTHONPATH": str(python), "OPENBLAS_NUM_THREADS": "1"}
    env.pop("OMP_NUM_THREADS", None)
    out = subprocess.run(
        [sys.executable, "-c", IDLE_SCRIPT.format(seconds=seconds)],
        env=env,
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    result = json.loads(out)
    table(
        ["CPUs busy on average", "share of the wall time in calls", f"at most {IDLE_TARGET_CPUS:g} CPUs"],
        [[f"{result['cpus']:.2f}", f"{result['calls']:.2f}", verdict(result["cpus"] <= IDLE_TARGET_CPUS)]],
    )


def main(argv: Sequence[str] | None = None) -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("--python", type=pathlib.Path, default=CHECKOUT / "build" / "python")
    parser.add_argument("--parts", default="loaded,pool,shared,idle")
    parser.add_argument("--quick", action="store_true", help="short samples: a smoke run")
    parser.add_argument("--cores", default="0-3")
    parser.add_argument("--load-seconds", type=float, default=600.0)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--out", type=pathlib.Path, help="also write the report to this file")
    args = parser.parse_args(argv)
    record = io.StringIO()
    with contextlib.redirect_stdout(Tee(sys.stdout, record)):
        run(args)
    if args.out:
        args.out.write_text(record.getvalue())


class Tee(io.TextIOBase):
    def __init__(self, *streams: io.TextIOBase | typing.TextIO):
        self.streams = streams

    def write(self, text: str) -> int:
        for stream in self.streams:
            stream.write(text)
        return len(text)

    def flush(self) -> None:
        for stream in self.streams:
            stream.flush()


def run(args: argparse.Namespace) -> None:
    rounds, seconds = (1, 0.3) if args.quick else (5, 1.0)
    python = args.python.resolve()
    parts = args.parts.split(",")
    header()
    if "loaded" in parts:
        loaded(python, rounds, seconds, args.load_seconds)
    if "pool" in parts:
        process_pool(python, 3 * seconds)
    if "shared" in parts:
        shared_cores(python, args.cores, 3 * seconds)
    if "idle" in parts:
        idle(python, 1.0 if args.quick else args.idle_seconds)


if __name__ == "__main__":
    main()
