"""How many threads a rule starts: one per grain of its work, so none for
small rules, and never more than OMP_NUM_THREADS or a threadpoolctl limit
allow. Counted as the threads of a fresh interpreter (the OpenMP runtime
keeps the threads it started), before and after one call. And rules run
where threads cannot be started."""

import importlib.util
import json
import os
import shutil
import subprocess
import sys

import pytest

from instrumentation import instrumented
from low_level import needs_quorix

pytestmark = needs_quorix

CPUS = len(os.sched_getaffinity(0))

NOT_UNIQUE = (
    "the module's pool object is not a GNU unique symbol (a Clang build): each module has its own pool"
)


def pool_object_is_unique() -> bool:
    """Whether the object where the copies of the core find one pool is a
    GNU unique symbol of _quorix, as GCC emits it (Clang emits a weak one,
    which modules loaded with RTLD_LOCAL do not share)."""
    readelf = shutil.which("readelf")
    module = importlib.util.find_spec("_quorix")
    if readelf is None or module is None or module.origin is None:
        return False
    symbols = subprocess.run(
        [readelf, "-W", "--dyn-syms", module.origin], capture_output=True, text=True
    ).stdout
    return any("UNIQUE" in line and "QuorixProcessPoolEntry" in line for line in symbols.splitlines())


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

PACKAGE = "__import__('quorix').{}"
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
    # The package's extension quorix._ext has a copy of the core: the same limits hold there.
    pytest.param(PACKAGE.format("gauss_lobatto(10**6)"), "3", 2, id="package-OMP_NUM_THREADS=3"),
    pytest.param(
        LIMITED.format(2, PACKAGE.format("gauss_radau(10**6)")), None, 1, id="package-threadpoolctl-2"
    ),
    # One pool per process: the second module's loops use the first one's threads.
    pytest.param(
        "q.roots_legendre(10**6); " + PACKAGE.format("gauss_lobatto(10**6)"),
        None,
        CPUS - 1,
        id="both-modules",
        marks=pytest.mark.skipif(not pool_object_is_unique(), reason=NOT_UNIQUE),
    ),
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
def test_rules_run_where_no_thread_can_start():
    """Under an address-space limit that leaves no room for more than a
    thread's stack or so, rules of every size run, on the threads that could
    be started (small rules start none), with the bits of an unlimited run.
    (The OpenMP runtimes end the process when they cannot start a thread.)"""
    script = """
import hashlib, resource
import numpy
import _quorix as q

def rules():
    digest = hashlib.sha256()
    for rule, n in ((q.roots_legendre, 1000), (q.roots_legendre_brute, 50), (q.roots_legendre, 10**5),
                    (q.roots_legendre_brute, 3000)):
        for a in rule(n):
            digest.update(a.data)
    return digest.hexdigest()

with open("/proc/self/status") as status:
    size = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
resource.setrlimit(resource.RLIMIT_AS, (size + 2**22, resource.RLIM_INFINITY))
limited = rules()
resource.setrlimit(resource.RLIMIT_AS, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
print(limited == rules())
"""
    env = {**os.environ, "OPENBLAS_NUM_THREADS": "1"}
    env.pop("OMP_NUM_THREADS", None)
    result = subprocess.run(
        [sys.executable, "-c", script], capture_output=True, text=True, timeout=120, env=env
    )
    assert (result.returncode, result.stdout) == (0, "True\n"), result.stderr
