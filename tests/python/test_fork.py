"""Rules in child processes made by every way Python makes them, whatever
the parent (or, for forkserver, the server) ran before: rules of either
extension module on a team of threads, another OpenMP library, or nothing.
A forked child has only the thread that forked; a loop that waited for the
parent's threads (the library's workers, or the OpenMP runtime's pool that
another library started) would wait forever. Every child must return the
parent's rules bit for bit.

Each case runs as a script in a process group of its own, killed whole
when it outlives TIMEOUT, so that a regression fails instead of hanging.
"""

import json
import os
import signal
import subprocess
import sys
import textwrap

import pytest

from low_level import needs_quorix

pytestmark = needs_quorix

TIMEOUT = 120

# Orders at which every loop in the parent asks for a full team.
PRELUDE = """
import ctypes, ctypes.util, hashlib, json, os, sys

def digest(arrays):
    return hashlib.sha256(b"".join(a.tobytes() for a in arrays)).hexdigest()

def rules():
    import _quorix as q
    return digest(q.roots_legendre(1 << 17) + q.roots_legendre_brute(2001))

# The same loops in the package's own extension, quorix._ext, which holds a
# copy of the core of its own.
def package_rules():
    import quorix
    return digest(quorix.gauss_lobatto(1 << 17) + quorix.gauss_radau(1 << 17) + quorix.gauss_legendre(1 << 17, 0.0, 3.0))

# An OpenMP region of another library: GCC's runtime itself, through ctypes,
# whose callback each thread of the team runs. It leaves the runtime's pool
# of threads behind, which a forked child inherits without the threads.
def other_openmp():
    gomp = ctypes.CDLL(ctypes.util.find_library("gomp"))
    body = ctypes.CFUNCTYPE(None, ctypes.c_void_p)(lambda data: None)
    gomp.GOMP_parallel(body, None, 0, 0)

def threads():
    return len(os.listdir("/proc/self/task"))
"""

# What each case does after the prelude: it computes the rules in the
# parent (counting the threads that this starts), then in a child, and
# prints both.
CASES = {
    "os.fork": """
        before = threads(); parent = rules(); started = threads() - before
        child = in_forked_child(rules)
        """,
    # Each extension module has a copy of the core; the child's must work
    # although the parent's threads were started by the other one.
    "os.fork, _quorix in the parent, quorix in the child": """
        before = threads(); rules(); started = threads() - before
        child = in_forked_child(package_rules)
        parent = package_rules()
        """,
    "os.fork, quorix in the parent, _quorix in the child": """
        before = threads(); package_rules(); started = threads() - before
        child = in_forked_child(rules)
        parent = rules()
        """,
    "os.fork, another OpenMP library in the parent, quorix imported in the child": """
        before = threads(); other_openmp(); started = threads() - before
        assert "_quorix" not in sys.modules
        child = in_forked_child(lambda: rules() + package_rules())
        parent = rules() + package_rules()
        """,
    "os.fork, nothing in the parent": """
        started = threads() - 1
        child = in_forked_child(lambda: rules() + package_rules())
        parent = rules() + package_rules()
        """,
    "multiprocessing fork": """
        import multiprocessing
        before = threads(); parent = rules(); started = threads() - before
        with multiprocessing.get_context("fork").Pool(2) as pool:
            child = pool.apply(rules)
        """,
    "multiprocessing fork, _quorix in the parent, quorix in the child": """
        import multiprocessing
        before = threads(); rules(); started = threads() - before
        with multiprocessing.get_context("fork").Pool(2) as pool:
            child = pool.apply(package_rules)
        parent = package_rules()
        """,
    # The server imports __main__ before it forks its workers, so the
    # rules of this module's top level are computed in the server.
    "forkserver, rules computed at import of __main__": """
        import multiprocessing
        before = threads(); parent = rules(); started = threads() - before
        if __name__ == "__main__":
            with multiprocessing.get_context("forkserver").Pool(2) as pool:
                child = pool.apply(rules)
        """,
    "forkserver, _quorix at import of __main__, quorix in the child": """
        import multiprocessing
        before = threads(); rules(); started = threads() - before
        if __name__ == "__main__":
            with multiprocessing.get_context("forkserver").Pool(2) as pool:
                child = pool.apply(package_rules)
            parent = package_rules()
        """,
    "spawn": """
        import multiprocessing
        before = threads(); parent = rules(); started = threads() - before
        if __name__ == "__main__":
            with multiprocessing.get_context("spawn").Pool(2) as pool:
                child = pool.apply(rules)
        """,
    "ProcessPoolExecutor": """
        import concurrent.futures
        before = threads(); parent = rules(); started = threads() - before
        if __name__ == "__main__":
            with concurrent.futures.ProcessPoolExecutor(2) as pool:
                child = pool.submit(rules).result()
        """,
}

HELPERS = """
def in_forked_child(compute):
    read, write = os.pipe()
    if (pid := os.fork()) == 0:
        try:
            os.write(write, compute().encode())
        finally:
            os._exit(0)
    os.close(write)
    result = os.read(read, 1000).decode(); os.waitpid(pid, 0)
    return result
"""

REPORT = """
if __name__ == "__main__":
    print(json.dumps({"parent": parent, "child": child, "started": started}))
"""


def run_in_own_group(script, timeout):
    """Runs the script file; on timeout kills it with all its children."""
    env = {**os.environ, "OPENBLAS_NUM_THREADS": "1"}
    env.pop("OMP_NUM_THREADS", None)
    process = subprocess.Popen(
        [sys.executable, str(script)],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        env=env,
        start_new_session=True,
    )
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        pytest.fail(f"no result within {timeout} s: a child waits for threads that the fork did not copy")
    assert process.returncode == 0, err
    return json.loads(out.splitlines()[-1])


@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="needs two CPUs for a team of threads")
@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_child_computes_the_parents_rules(case, tmp_path):
    # A file rather than -c: forkserver and spawn import __main__ by its path.
    script = tmp_path / "main.py"
    script.write_text(PRELUDE + HELPERS + textwrap.dedent(CASES[case]) + REPORT)
    result = run_in_own_group(script, TIMEOUT)
    if not case.endswith("nothing in the parent"):
        assert result["started"] > 0, "the parent ran no team of threads: the case shows nothing"
    assert result["child"] == result["parent"]
