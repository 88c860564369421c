"""Rules in child processes made by every way Python makes them, after the
parent (or, for forkserver, the server) computed rules on a team of OpenMP
threads. A forked child has only the thread that forked, and a parallel
region that asked the OpenMP runtime for the parent's team would wait for
the missing threads forever; the library runs its loops on one thread there.
Every child must return the parent's rules bit for bit.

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
import hashlib, json, os, sys
import _quorix as q

def rules():
    x, w = q.roots_legendre(1 << 17)
    xb, wb = q.roots_legendre_brute(2001)
    return hashlib.sha256(b"".join(a.tobytes() for a in (x, w, xb, wb))).hexdigest()

def threads():
    return len(os.listdir("/proc/self/task"))
"""

# What each case does after the prelude: it computes the rules in the
# parent (counting the threads that this starts), then in a child, and
# prints both.
CASES = {
    "os.fork": """
        before = threads(); parent = rules(); started = threads() - before
        read, write = os.pipe()
        if (pid := os.fork()) == 0:
            os.write(write, rules().encode()); os._exit(0)
        os.close(write)
        child = os.read(read, 100).decode(); os.waitpid(pid, 0)
        """,
    "multiprocessing fork": """
        import multiprocessing
        before = threads(); parent = rules(); started = threads() - before
        with multiprocessing.get_context("fork").Pool(2) as pool:
            child = pool.apply(rules)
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
        pytest.fail(f"no result within {timeout} s: a child waits for the parent's OpenMP threads")
    assert process.returncode == 0, err
    return json.loads(out.splitlines()[-1])


@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="needs two CPUs for a team of threads")
@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_child_computes_the_parents_rules(case, tmp_path):
    # A file rather than -c: forkserver and spawn import __main__ by its path.
    script = tmp_path / "main.py"
    script.write_text(PRELUDE + textwrap.dedent(CASES[case]) + REPORT)
    result = run_in_own_group(script, TIMEOUT)
    assert result["started"] > 0, "the parent ran its loops without a team: the case shows nothing"
    assert result["child"] == result["parent"]
