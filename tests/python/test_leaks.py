"""A hundred thousand calls of each function, results dropped at once: the
resident memory must stay flat. Every path counts, the refused ones too: an
exception that leaks its message or a capsule that is never released shows
up here as steady growth.

Under AddressSanitizer and valgrind freed memory is held back for a while,
so resident memory grows by design; there the leak checkers look at the same
calls at exit, and this test makes fewer calls and only prints its figure.
"""

import gc
import json
import os
import subprocess
import sys
import textwrap

import pytest

from instrumentation import instrumented, resident_bytes
from low_level import require_quorix

q = require_quorix()

CALLS = 100_000
WARM_UP = 5_000
# A leak of even 20 bytes a call would add 2 MB over the run.
ALLOWED_GROWTH = 2 * 2**20


def refused(call, exception):
    def run():
        try:
            call()
        except exception:
            pass
        else:
            raise AssertionError("no exception")

    return run


def keep_one(n):
    """Drop one array of a rule at once and the other afterwards."""

    def run():
        x, w = q.roots_legendre(n)
        del x
        return w.sum()

    return run


WORKLOADS = {
    "GLPair table": lambda: q.GLPair(99, 50),
    "GLPair ValueError": refused(lambda: q.GLPair(3, 4), ValueError),
    "GLPair TypeError": refused(lambda: q.GLPair("3", 1), TypeError),
    "GLPair fields": lambda: (lambda p: (p.theta, p.weight, p.x(), repr(p)))(q.GLPair(1000, 3)),
    "QuadPair": lambda: (q.QuadPair(0.5, 0.25), q.QuadPair()),
    # The record that a pair made without __init__ gets on first use.
    "QuadPair without __init__": lambda: q.QuadPair.__new__(q.QuadPair).theta,
    "QuadPair pickling TypeError": refused(lambda: q.QuadPair(0.5, 0.25).__reduce_ex__(2), TypeError),
    "roots_legendre": lambda: q.roots_legendre(64),
    "roots_legendre kept array": keep_one(101),
    "roots_legendre empty": lambda: q.roots_legendre(0),
    "roots_legendre ValueError": refused(lambda: q.roots_legendre(2**61), ValueError),
    "roots_legendre MemoryError": refused(lambda: q.roots_legendre(2**60), MemoryError),
    "roots_legendre_brute": lambda: q.roots_legendre_brute(16),
    "roots_legendre_brute ValueError": refused(lambda: q.roots_legendre_brute(-1), ValueError),
}


def measure(workload):
    call = WORKLOADS[workload]
    calls, warm_up = (CALLS // 50, WARM_UP // 25) if instrumented() else (CALLS, WARM_UP)
    for _ in range(warm_up):
        call()
    gc.collect()
    before = resident_bytes()
    for _ in range(calls):
        call()
    gc.collect()
    return {
        "calls": calls,
        "before": before,
        "growth": resident_bytes() - before,
        "instrumented": instrumented(),
    }


@pytest.fixture(scope="module")
def measured():
    """Every workload, measured in a fresh interpreter with a cap of two
    threads (OMP_NUM_THREADS), which keeps the few calls large enough for a
    team from taking every core of a loaded machine. The team size does not
    change what is allocated."""
    script = (
        "import json, sys\n"
        f"sys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})\n"
        "import test_leaks\n"
        "print(json.dumps({name: test_leaks.measure(name) for name in test_leaks.WORKLOADS}))\n"
    )
    env = {**os.environ, "OMP_NUM_THREADS": "2"}
    if "ASAN_OPTIONS" in env:
        # The child only measures. Its exit would show NumPy's own leak on a
        # stack the suppressions cannot name; the parent makes the same
        # calls under LeakSanitizer instead (test_memory_stays_flat).
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    result = subprocess.run(
        [sys.executable, "-c", script],
        capture_output=True,
        text=True,
        timeout=900,
        env=env,
    )
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout.splitlines()[-1])


@pytest.mark.parametrize("workload", WORKLOADS, ids=list(WORKLOADS))
def test_memory_stays_flat(measured, workload):
    m = measured[workload]
    print(
        f"{workload}: {m['calls']} calls, resident memory {m['before'] / 2**20:.1f} MiB, growth {m['growth'] / 1024:+.0f} KiB"
    )
    if instrumented():
        # The leak checker of this process looks at these calls at its exit.
        for _ in range(1000):
            WORKLOADS[workload]()
    if not m["instrumented"]:
        assert m["growth"] < ALLOWED_GROWTH


@pytest.mark.skipif(
    instrumented(), reason="ASan reserves terabytes of address space; valgrind does not follow the subprocess"
)
def test_out_of_memory_releases_the_first_vector():
    """Under an address-space limit that fits one vector but not two, the
    rule fails with MemoryError, and the vector it had already made is freed:
    the same room can be mapped afterwards."""
    script = textwrap.dedent(
        """
        import mmap, resource
        import _quorix as q

        q.roots_legendre(1000)  # load NumPy and the module's state before the limit
        with open("/proc/self/status") as status:
            size = next(int(l.split()[1]) * 1024 for l in status if l.startswith("VmSize:"))
        vector = 2**27 * 8  # 1 GiB a vector
        resource.setrlimit(resource.RLIMIT_AS, (size + vector + vector // 2, resource.RLIM_INFINITY))
        mmap.mmap(-1, vector).close()  # room for one vector, so the rule fails at the second
        for attempt in range(3):
            try:
                q.roots_legendre(2**27)
            except MemoryError:
                pass
            else:
                raise SystemExit("built a rule beyond the limit")
            mmap.mmap(-1, vector).close()  # fails if the first vector is still held
        print("ok")
        """
    )
    result = subprocess.run(
        [sys.executable, "-c", script],
        capture_output=True,
        text=True,
        timeout=120,
        env={**os.environ, "OMP_NUM_THREADS": "2"},
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "ok"
