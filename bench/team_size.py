#!/usr/bin/env python3
"""Team sizes of the whole-rule loops: the figures behind the grains of
core/src/parallel/team_size.hpp, and the targets they are chosen for.

Configurations, each timed in worker processes of its own:

  quorix   the module as built: a team of one thread per grain of work
  team t   the very same loops on a fixed team of t threads, for t = 1, 2,
           4, 8 and all (a second build of _quorix whose loops always take
           a team of the cap's size, run with OMP_NUM_THREADS=t); "team
           all" is how every call ran before teams followed the work (then
           on OpenMP regions, now on the library's pool)

Parts (--parts, all by default):

  costs   the cost of one item of each loop on one thread, and of waking one
          sleeping thread, with the constants of team_size.hpp they give
  idle    one call after 100 ms without calls, n <= 1000 (target: quorix
          within 100 us)
  b2b     calls back to back, n = 5 .. 10^7 (Newton rule to 10^4): quorix
          against the best fixed team (target: within 1.25x)
  shared  four processes sharing four cores (CPU affinity, --cores), each
          calling back to back at n = 1000: quorix against OMP_NUM_THREADS=1
          (target: within 2x)

Each figure is the median per call (of the better of the rounds, for b2b);
idle also shows the slowest sample. The machines this runs on are shared:
figures move with the load, which the header records, and only the ratios
measured side by side in one run are worth comparing.

Re-tuning the grains after a loop changes: run with --parts costs and copy
the printed constants into core/src/parallel/team_size.hpp, rebuild, and run the
other parts to check the targets.

Usage (from the checkout; builds what it needs in --build, default build-bench):
  tools/dev python3 bench/team_size.py [--quick] [--parts costs,idle,b2b,shared] [--cores 0-3]
"""

from __future__ import annotations

import argparse
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import time
from collections.abc import Iterable, Sequence
from typing import Any

CHECKOUT = pathlib.Path(__file__).resolve().parent.parent
ALL = len(os.sched_getaffinity(0))
FIXED_TEAMS = sorted({t for t in (1, 2, 4, 8) if t < ALL} | {ALL})

IDLE_SECONDS = 0.1
# GCC's OpenMP runtime lets a thread spin some 300000 times (tens of
# milliseconds) before it sleeps.
SETTLE_SECONDS = 0.03
IDLE_ORDERS = [5, 20, 100, 200, 500, 1000]
FAST_ORDERS = [5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10**4, 2 * 10**4, 5 * 10**4, 10**5]
FAST_ORDERS += [2 * 10**5, 5 * 10**5, 10**6, 2 * 10**6, 5 * 10**6, 10**7]
BRUTE_ORDERS = [5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10**4]
SHARED_ORDER = 1000

IDLE_TARGET_US = 100.0
B2B_TARGET = 1.25
SHARED_TARGET = 2.0


# ---------------------------------------------------------------------------
# The worker: one process, one configuration, requests on stdin.


def worker_main(cpus: str | None) -> None:
    if cpus:
        # Before the OpenMP runtime is loaded: it takes its default team
        # from the CPUs the process may run on.
        os.sched_setaffinity(0, parse_cpus(cpus))
    import _quorix

    rules = {"fast": _quorix.roots_legendre, "brute": _quorix.roots_legendre_brute}
    for line in sys.stdin:
        request = json.loads(line)
        rule = rules[request["rule"]]
        n = request["n"]
        rule(n)  # warm: the first call loads NumPy and starts the team
        if request["op"] == "calls":
            reply: dict[str, Any] = timed_calls(rule, n, request["seconds"])
        else:
            time.sleep(request["offset"])
            reply = {"times": [after_idle(rule, n) for _ in range(request["samples"])]}
        print(json.dumps(reply), flush=True)


def timed_calls(rule: Any, n: int, seconds: float) -> dict[str, Any]:
    times = []
    end = time.perf_counter() + seconds
    while not times or time.perf_counter() < end:
        start = time.perf_counter_ns()
        rule(n)
        times.append(time.perf_counter_ns() - start)
    return {"median": statistics.median(times), "calls": len(times)}


def after_idle(rule: Any, n: int) -> int:
    time.sleep(IDLE_SECONDS)
    start = time.perf_counter_ns()
    rule(n)
    return time.perf_counter_ns() - start


# ---------------------------------------------------------------------------
# The driver.


def parse_cpus(text: str) -> set[int]:
    cpus: set[int] = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


class Worker:
    def __init__(self, label: str, path: pathlib.Path, threads: int | None, cpus: str | None = None):
        self.label = label
        env = {**os.environ, "PYTHONPATH": str(path), "OPENBLAS_NUM_THREADS": "1"}
        env.pop("OMP_NUM_THREADS", None)
        if threads is not None:
            env["OMP_NUM_THREADS"] = str(threads)
        command = [sys.executable, __file__, "--worker"] + (["--cpus", cpus] if cpus else [])
        self.process = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env
        )

    def send(self, **request: Any) -> None:
        assert self.process.stdin is not None
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()

    def receive(self) -> dict[str, Any]:
        assert self.process.stdout is not None
        line = self.process.stdout.readline()
        if not line:
            raise SystemExit(f"worker {self.label} ended")
        result: dict[str, Any] = json.loads(line)
        return result

    def ask(self, **request: Any) -> dict[str, Any]:
        self.send(**request)
        return self.receive()

    def close(self) -> None:
        assert self.process.stdin is not None
        self.process.stdin.close()
        self.process.wait()


def build(directory: pathlib.Path) -> tuple[pathlib.Path, pathlib.Path]:
    """The real module's directory and that of the fixed-team build."""
    subprocess.run(
        ["cmake", "-S", str(CHECKOUT), "-B", str(directory), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"]
        + ["-DQUORIX_BUILD_PYTHON=ON", "-DQUORIX_BUILD_TESTS=OFF", "-DQUORIX_BUILD_BENCH=ON"],
        check=True,
        stdout=subprocess.DEVNULL,
    )
    subprocess.run(
        ["cmake", "--build", str(directory), "-j", "8", "--target", "_quorix", "_quorix_runtime_team"],
        check=True,
        stdout=subprocess.DEVNULL,
    )
    return directory / "python", directory / "bench" / "runtime_team"


def us(nanoseconds: float) -> str:
    return f"{nanoseconds / 1000:.1f}"


def table(header: Sequence[str], rows: Iterable[Sequence[str]]) -> None:
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---:" for _ in header) + "|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def verdict(ok: bool) -> str:
    return "yes" if ok else "**no**"


def close_all(workers: Iterable[Worker]) -> None:
    for w in workers:
        w.close()


# Costs ---------------------------------------------------------------------


def current_constants() -> dict[str, int]:
    text = (CHECKOUT / "core" / "src" / "parallel" / "team_size.hpp").read_text()
    return {
        name: int(value.replace("'", ""))
        for name, value in re.findall(r"constexpr std::uint64_t (k\w+Ns) = ([\d']+);", text)
    }


def part_costs(real: pathlib.Path, fixed: pathlib.Path, quick: bool) -> None:
    print("## Costs on one thread\n")
    seconds = 0.1 if quick else 0.3
    one = Worker("quorix, 1 thread", real, 1)

    def per_call(rule: str, n: int) -> float:
        return float(min(one.ask(op="calls", rule=rule, n=n, seconds=seconds)["median"] for _ in range(3)))

    # Differences of two orders take out the fixed cost of a call.
    tabulated = (per_call("fast", 100) - per_call("fast", 1)) / 99
    formula = (per_call("fast", 200_000) - per_call("fast", 1000)) / 199_000
    newton = (per_call("brute", 2000) - per_call("brute", 200)) / (1000 * 2000 - 100 * 200)
    one.close()

    # Waking one sleeping thread: a rule of next to no work after 100 ms
    # idle, on a team of two against one thread.
    teams = [Worker(f"team {t}", fixed, t) for t in (1, 2)]
    samples = 5 if quick else 11
    for i, w in enumerate(teams):
        w.send(op="idle", rule="fast", n=5, samples=samples, offset=i * IDLE_SECONDS / 2)
    alone, pair = (statistics.median(w.receive()["times"]) for w in teams)
    close_all(teams)
    wake = pair - alone

    current = current_constants()
    measured = {
        "kTabulatedNodeNs": tabulated,
        "kFormulaNodeNs": formula,
        "kNewtonRootStepNs": newton,
        "kWorkPerThreadNs": wake,
    }
    what = {
        "kTabulatedNodeNs": "one node of a tabulated order (n = 100), ns",
        "kFormulaNodeNs": "one node of the formula (n = 1000 .. 200000), ns",
        "kNewtonRootStepNs": "one root times n of the Newton rule (n = 200 .. 2000), ns",
        "kWorkPerThreadNs": "waking one sleeping thread after 100 ms idle, ns",
    }
    table(
        ["constant", "measured", "in team_size.hpp", "what"],
        ([name, f"{value:.0f}", str(current.get(name, "?")), what[name]] for name, value in measured.items()),
    )
    work = current.get("kWorkPerThreadNs", 0)
    grains = ", ".join(
        f"{name.removesuffix('Ns')}: {work / value:.0f}"
        for name, value in list(measured.items())[:3]
        if value > 0
    )
    print(f"Grains from the measured costs and kWorkPerThreadNs = {work}: {grains} items a thread.\n")


# Idle ----------------------------------------------------------------------


def part_idle(real: pathlib.Path, fixed: pathlib.Path, quick: bool) -> None:
    print(f"## One call after {IDLE_SECONDS * 1000:.0f} ms idle (us: median / slowest)\n")
    workers = [Worker("quorix", real, None), Worker(f"team {ALL}", fixed, None), Worker("team 1", fixed, 1)]
    samples = 3 if quick else 7
    for rule in ("fast", "brute"):
        rows = []
        for n in IDLE_ORDERS:
            # All workers at once, each measuring at its own moment, a
            # fraction of the idle time apart from the others.
            for i, w in enumerate(workers):
                w.send(op="idle", rule=rule, n=n, samples=samples, offset=i * IDLE_SECONDS / len(workers))
            times = [w.receive()["times"] for w in workers]
            quorix = statistics.median(times[0])
            rows.append(
                [str(n)]
                + [f"{us(statistics.median(t))} / {us(max(t))}" for t in times]
                + [verdict(quorix <= IDLE_TARGET_US * 1000)]
            )
        print(f"{rule}:\n")
        table(["n"] + [w.label for w in workers] + [f"quorix <= {IDLE_TARGET_US:.0f} us"], rows)
    close_all(workers)


# Back to back --------------------------------------------------------------


def part_b2b(real: pathlib.Path, fixed: pathlib.Path, quick: bool, limit: float) -> None:
    print("## Back to back (us per call)\n")
    workers = [Worker("quorix", real, None)] + [Worker(f"team {t}", fixed, t) for t in FIXED_TEAMS]
    rounds, seconds = (1, 0.02) if quick else (2, 0.04)
    for rule, orders in (("fast", FAST_ORDERS), ("brute", BRUTE_ORDERS)):
        rows = []
        slow: set[str] = set()  # fixed teams whose calls passed the limit
        for n in orders[::2] if quick else orders:
            best: dict[str, float] = {}
            for r in range(rounds):
                turn = workers[r % len(workers) :] + workers[: r % len(workers)]
                for w in turn:
                    if w.label in slow:
                        continue
                    # The threads of the worker before spin for a while
                    # after its last call; let them go to sleep first.
                    time.sleep(SETTLE_SECONDS)
                    median = w.ask(op="calls", rule=rule, n=n, seconds=seconds)["median"]
                    best[w.label] = min(best.get(w.label, float("inf")), median)
            for label, t in best.items():
                if t > limit * 1e9 and label != "quorix":
                    slow.add(label)
            if "quorix" not in best:
                break
            fixed_times = {k: v for k, v in best.items() if k != "quorix"}
            fastest = min(fixed_times, key=fixed_times.__getitem__)
            ratio = best["quorix"] / fixed_times[fastest]
            rows.append(
                [str(n)]
                + [us(best[w.label]) if w.label in best else "-" for w in workers]
                + [fastest.removeprefix("team "), f"{ratio:.2f}", verdict(ratio <= B2B_TARGET)]
            )
            if best["quorix"] > limit * 1e9:
                break
        print(f"{rule}:\n")
        table(
            ["n"] + [w.label for w in workers] + ["best team", "quorix / best", f"<= {B2B_TARGET}"],
            rows,
        )
    close_all(workers)


# Shared cores --------------------------------------------------------------


def part_shared(real: pathlib.Path, fixed: pathlib.Path, quick: bool, cores: str) -> None:
    count = len(parse_cpus(cores))
    print(f"## {count} processes on {count} cores ({cores}), n = {SHARED_ORDER} (us per call)\n")
    seconds = 0.5 if quick else 1.0
    configurations = [
        ("quorix", real, None),
        ("quorix, OMP_NUM_THREADS=1", real, 1),
        ("team all", fixed, None),
    ]
    rows = []
    for rule in ("fast", "brute"):
        figures = {}
        for label, path, threads in configurations:
            workers = [Worker(label, path, threads, cores) for _ in range(count)]
            for w in workers:
                w.ask(op="calls", rule=rule, n=SHARED_ORDER, seconds=0.01)  # loaded and warm
            for w in workers:
                w.send(op="calls", rule=rule, n=SHARED_ORDER, seconds=seconds)
            medians = [w.receive()["median"] for w in workers]
            close_all(workers)
            figures[label] = statistics.mean(medians)
        ratio = figures["quorix"] / figures["quorix, OMP_NUM_THREADS=1"]
        rows.append(
            [rule]
            + [us(figures[label]) for label, _, _ in configurations]
            + [f"{ratio:.2f}", verdict(ratio <= SHARED_TARGET)]
        )
    table(
        ["rule"] + [label for label, _, _ in configurations] + ["quorix / one thread", f"<= {SHARED_TARGET}"],
        rows,
    )


def main() -> None:
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("--worker", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--cpus", help=argparse.SUPPRESS)
    parser.add_argument("--build", type=pathlib.Path, default=CHECKOUT / "build-bench")
    parser.add_argument("--parts", default="costs,idle,b2b,shared")
    parser.add_argument("--quick", action="store_true", help="fewer samples and orders: a smoke run")
    parser.add_argument("--cores", default="0-3", help="the cores the shared part runs on")
    parser.add_argument("--limit", type=float, default=1.0, help="b2b: largest time of one call, s")
    args = parser.parse_args()
    if args.worker:
        worker_main(args.cpus)
        return

    real, fixed = build(args.build)
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    print(
        f"# Team sizes: {ALL} CPUs, load average {load}, "
        f"OMP_WAIT_POLICY={os.environ.get('OMP_WAIT_POLICY', '(unset)')}, fixed teams {FIXED_TEAMS}\n"
    )
    parts = args.parts.split(",")
    if "costs" in parts:
        part_costs(real, fixed, args.quick)
    if "idle" in parts:
        part_idle(real, fixed, args.quick)
    if "b2b" in parts:
        part_b2b(real, fixed, args.quick, args.limit)
    if "shared" in parts:
        part_shared(real, fixed, args.quick, args.cores)
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    print(f"Load average at the end: {load}")


if __name__ == "__main__":
    main()
