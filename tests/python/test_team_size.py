"""How many threads a rule starts: one per grain of its work, so none for
small rules, and never more than OMP_NUM_THREADS or a threadpoolctl limit
allow. Counted as the threads of a fresh interpreter (the OpenMP runtime
keeps the threads it started), before and after one call. And so small
rules run where no thread can be started at all."""

import json
import os
import subprocess
import sys

import pytest

from instrumentation import instrumented
from low_level import needs_quorix

pytestmark = needs_quorix

CPUS = len(os.sched_getaffinity(0))

SCRIPT = """
import json, os, sys
import numpy
import _quorix as q

def threads():
    return len(os.listdir("/proc/self/task"))

before = threads()
{call}
print(json.dumps(threads() - before))
"""

LIMITED = "from threadpoolctl import threadpool_limits\nwith threadpool_limits(limits={}, user_api='openmp'):\n    {}"

# (call, OMP_NUM_THREADS or None, threads the call may start besides the
# calling one)
CASES = [
    pytest.param("q.roots_legendre(100)", None, 0, id="tabulated"),
    pytest.param("q.roots_legendre(1000)", None, 0, id="small"),
    pytest.param("q.roots_legendre_brute(30)", None, 0, id="brute-small"),
    pytest.param("q.roots_legendre(10**6)", None, CPUS - 1, id="large-default"),
    pytest.param("q.roots_legendre(10**6)", "3", 2, id="large-OMP_NUM_THREADS=3"),
    pytest.param("q.roots_legendre(10**6)", "1", 0, id="large-OMP_NUM_THREADS=1"),
    pytest.param("q.roots_legendre_brute(3000)", "3", 2, id="brute-OMP_NUM_THREADS=3"),
    pytest.param(LIMITED.format(2, "q.roots_legendre(10**6)"), None, 1, id="large-threadpoolctl-2"),
    pytest.param(LIMITED.format(1, "q.roots_legendre_brute(3000)"), None, 0, id="brute-threadpoolctl-1"),
]


@pytest.mark.parametrize("call, omp_num_threads, started", CASES)
def test_threads_started(call, omp_num_threads, started):
    env = {**os.environ, "OPENBLAS_NUM_THREADS": "1"}
    env.pop("OMP_NUM_THREADS", None)
    if omp_num_threads is not None:
        env["OMP_NUM_THREADS"] = omp_num_threads
    result = subprocess.run(
        [sys.executable, "-c", SCRIPT.format(call=call)],
        capture_output=True,
        text=True,
        timeout=120,
        env=env,
    )
    assert result.returncode == 0, result.stderr
    assert json.loads(result.stdout) == started


@pytest.mark.skipif(instrumented(), reason="ASan reserves terabytes of address space")
def test_small_rules_run_where_no_thread_can_start():
    """Under an address-space limit that leaves no room for a thread's
    stack, the OpenMP runtime would end the process at the first team it
    starts; small rules start none."""
    script = """
import resource
import numpy
import _quorix as q

with open("/proc/self/status") as status:
    size = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
resource.setrlimit(resource.RLIMIT_AS, (size + 2**22, resource.RLIM_INFINITY))
q.roots_legendre(1000)
q.roots_legendre_brute(50)
print("ok")
"""
    env = {**os.environ, "OPENBLAS_NUM_THREADS": "1"}
    env.pop("OMP_NUM_THREADS", None)
    result = subprocess.run(
        [sys.executable, "-c", script], capture_output=True, text=True, timeout=120, env=env
    )
    assert (result.returncode, result.stdout) == (0, "ok\n"), result.stderr
