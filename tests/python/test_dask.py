"""quorix.dask: rules as Dask arrays whose blocks are made where they are
computed, on Dask's own schedulers and on a local cluster of worker
processes."""

import importlib
import math
import os
import pathlib
import pickle
import re
import signal
import subprocess
import sys
import time

import numpy as np
import pytest
from integrands import vector_valued

import low_level
import quorix
from bits import bits
from instrumentation import peak_resident_bytes
from quorix import _ext

dask = pytest.importorskip("dask")
da = pytest.importorskip("dask.array")
distributed = pytest.importorskip("distributed")
import quorix.dask  # noqa: E402

# A hung cluster fails its test instead of stopping the suite.
TIMEOUT = 120


@pytest.mark.parametrize(
    "n, chunks",
    [
        (1, 1),
        (5, 2),
        (100, 7),
        (1001, (500, 1, 500)),
        (1001, ((0, 1001, 0),)),
        (4096, "auto"),
        (10**5, "64KiB"),
    ],
)
@pytest.mark.parametrize("correctly_rounded", [True, False])
def test_blocks_are_slices_of_the_whole_rule(n, chunks, correctly_rounded):
    x, w = quorix.dask.roots_legendre(n, chunks=chunks, correctly_rounded=correctly_rounded)
    whole_rule = _ext.roots_legendre_correctly_rounded if correctly_rounded else low_level.roots_legendre
    expected_x, expected_w = whole_rule(n)
    assert (x.shape, w.shape, x.dtype, w.dtype) == ((n,), (n,), np.float64, np.float64)
    assert x.chunks == w.chunks
    with dask.config.set(scheduler="threads"):
        computed_x, computed_w = da.compute(x, w)
    assert bits(computed_x) == bits(expected_x)
    assert bits(computed_w) == bits(expected_w)


def test_the_graph_holds_no_rule():
    """The same number of tasks and the same bytes, give or take the digits
    of n, for a rule of a hundred nodes and one of 10^15."""

    def graph(n):
        x, w = quorix.dask.roots_legendre(n, chunks=n // 10)
        layers = dict((w * x).sum().__dask_graph__())
        return len(layers), len(pickle.dumps(layers))

    small, large = graph(100), graph(10**15)
    assert small[0] == large[0]
    assert abs(small[1] - large[1]) < 2000


def test_chunks_of_length_zero_are_refused():
    with pytest.raises(ValueError, match="positive"):
        quorix.dask.roots_legendre(10, chunks=0)


MAX = quorix.dask.MAX_BLOCKS


@pytest.mark.parametrize(
    "n, chunks, blocks",
    [
        (10**13, "auto", 596047),  # 2**24 nodes a block by default
        (2**53 - 1, "auto", 536870912),
        (2**53 - 1, 1, 2**53 - 1),
        (2**53 - 1, "8B", 2**53 - 1),
        (2**53 - 1, {0: 2**20}, 2**33),
        (MAX + 1, 1, MAX + 1),
        (MAX + 1, ((1,) * (MAX + 1),), MAX + 1),
    ],
)
def test_graphs_too_large_to_build_are_refused(n, chunks, blocks):
    """At once and in little memory, naming the blocks and the way out;
    listing 5 * 10**8 block lengths alone would take gigabytes."""
    peak_before = peak_resident_bytes()
    with pytest.raises(
        ValueError, match=rf"has {blocks} blocks, more than the {MAX}\b.*quorix\.dask\.integrate"
    ):
        quorix.dask.roots_legendre(n, chunks=chunks)
    assert peak_resident_bytes() - peak_before < 256 * 2**20


@pytest.mark.parametrize(
    "n, chunks, blocks", [(MAX, 1, MAX), (MAX * 2**24, "auto", MAX), (2**53 - 1, 2**40, 8192)]
)
def test_graphs_up_to_the_limit_are_built(n, chunks, blocks):
    x, w = quorix.dask.roots_legendre(n, chunks=chunks)
    assert x.numblocks == w.numblocks == (blocks,)


# (func, a, b, args, n, chunk, tasks): the runs of the tasks cut through the
# middle of the rule or not, fewer chunks than tasks, one task, values of
# every kind quorix.integrate takes, complex bounds.
INTEGRALS = [
    (np.cos, 0.0, 1.0, (), 10**5, 1000, 7),
    (np.cos, 0.0, 1.0, (), 10**5 + 1, 999, 2),
    (np.exp, -1.0, 2.0, (), 30, 4, 100),
    (np.exp, -1.0, 2.0, (), 30, None, None),
    (lambda t, p: t**p, 0.0, 2.0, (3,), 1001, 10, 1),
    (vector_valued, 0.0, 2.0, (), 5000, 128, 9),
    (lambda t: np.exp(1j * t), 0.0, math.pi, (), 4097, 256, 5),
    (np.sin, 0.0, np.complex128(1 + 5j), (), 777, 50, 4),
]


@pytest.mark.parametrize("func, a, b, args, n, chunk, tasks", INTEGRALS)
def test_integrate_gives_the_bits_of_quorix_integrate(func, a, b, args, n, chunk, tasks):
    lazy = quorix.dask.integrate(func, a, b, n, args=args, chunk=chunk, tasks=tasks)
    with dask.config.set(scheduler="threads"):
        value = lazy.compute()
    expected = quorix.integrate(func, a, b, n, args=args, chunk=chunk)
    assert type(value) is type(expected)
    assert np.asarray(value).dtype == np.asarray(expected).dtype
    assert np.asarray(value).tobytes() == np.asarray(expected).tobytes()


def test_integrate_has_a_graph_of_its_tasks_alone():
    """The tasks asked for and one to add them up, for the largest order:
    built at once, as small for 2**53 - 1 nodes as for 2**40."""

    def graph(n, tasks):
        layers = dict(quorix.dask.integrate(np.cos, 0.0, 1.0, n, tasks=tasks).__dask_graph__())
        return len(layers), len(pickle.dumps(layers))

    assert graph(2**53 - 1, None)[0] == quorix.dask.DEFAULT_TASKS + 1
    (count, size), (large_count, large_size) = graph(2**40, 300), graph(2**53 - 1, 300)
    assert count == large_count == 301
    assert abs(size - large_size) < 301 * 40  # the digits of the bounds of each run


def test_without_dask_the_import_says_what_to_install(monkeypatch):
    monkeypatch.delitem(sys.modules, "quorix.dask")
    for name in [m for m in sys.modules if m == "dask" or m.startswith("dask.")]:
        monkeypatch.setitem(sys.modules, name, None)
    monkeypatch.setitem(sys.modules, "dask", None)
    with pytest.raises(ImportError, match=r"pip install 'quorix\[dask\]'"):
        importlib.import_module("quorix.dask")


@pytest.fixture(scope="module")
def client():
    """A cluster of three single-threaded worker processes on this machine."""
    with distributed.LocalCluster(
        n_workers=3,
        threads_per_worker=1,
        processes=True,
        # No dashboard, but the scheduler's HTTP server still listens: on a
        # free port of the loopback, so that suites run side by side (CI's
        # Python versions) do not meet on the default one and warn.
        dashboard_address="127.0.0.1:0",
        timeout=TIMEOUT,
    ) as cluster:
        with distributed.Client(cluster, timeout=TIMEOUT) as client:
            yield client


def computed(client, *collections):
    futures = client.compute(list(collections))
    return [future.result(timeout=TIMEOUT) for future in futures]


@pytest.mark.timeout(TIMEOUT)
@pytest.mark.parametrize("n", [1001, 2**40 + 1])
def test_blocks_from_worker_processes_are_bit_identical(client, n):
    """Blocks at both ends and across the middle, where the rule is mirrored,
    made on the workers; for the larger rule only those three blocks are
    ever computed."""
    lengths = (5, n // 2 - 8, 6, n - n // 2 - 8, 5)
    x, w = quorix.dask.roots_legendre(n, chunks=(lengths,))
    starts = np.cumsum((0,) + lengths).tolist()
    for block in [0, 2, 4] if n > 10**6 else range(5):
        got_x, got_w = computed(client, x.blocks[block], w.blocks[block])
        expected_x, expected_w = quorix.rule_slice(n, starts[block], starts[block + 1])
        assert bits(got_x) == bits(expected_x)
        assert bits(got_w) == bits(expected_w)
    worker_processes = set(client.run(os.getpid).values())
    assert len(worker_processes) == 3 and os.getpid() not in worker_processes


@pytest.fixture
def small_cluster():
    """Two single-threaded worker processes of 1 GiB each, for a test that
    kills one: a cluster of its own."""
    with distributed.LocalCluster(
        n_workers=2,
        threads_per_worker=1,
        processes=True,
        memory_limit="1GiB",
        dashboard_address=":0",  # None is the default port, which the other cluster holds
        timeout=TIMEOUT,
    ) as cluster:
        with distributed.Client(cluster, timeout=TIMEOUT) as client:
            yield client


@pytest.mark.timeout(TIMEOUT)
def test_integral_survives_a_worker_killed_mid_run(small_cluster):
    """SIGKILL to a worker while it computes a run: its nanny starts it
    again, the scheduler has the lost run computed anew, and the result is
    quorix.integrate's, bit for bit."""
    client = small_cluster
    n, chunk = 6 * 10**7, 2**20  # eight runs of about a second each
    workers = client.run(os.getpid)
    future = client.compute(quorix.dask.integrate(np.cos, 0.0, 1.0, n, chunk=chunk, tasks=8))
    deadline = time.monotonic() + TIMEOUT / 2
    while not (busy := [w for w, keys in client.processing().items() if keys]):
        assert time.monotonic() < deadline, "no run started"
        time.sleep(0.02)
    assert not future.done()
    os.kill(workers[busy[0]], signal.SIGKILL)
    value = future.result(timeout=TIMEOUT)
    assert value == quorix.integrate(np.cos, 0.0, 1.0, n, chunk=chunk)
    assert workers[busy[0]] not in client.run(os.getpid).values()


def docs_example(name):
    """The code block of docs/large-rules.md that begins with the line name."""
    text = (pathlib.Path(__file__).parents[2] / "docs" / "large-rules.md").read_text()
    (code,) = [block for block in re.findall(r"```python\n(.*?)```", text, re.S) if block.startswith(name)]
    return code


@pytest.mark.timeout(600)
def test_the_distributed_example_runs_as_written(tmp_path):
    """The dask.distributed example of the docs, as a script in a fresh
    interpreter, with Client() as written: a LocalCluster of this machine's
    defaults. It must finish (at 10**8 nodes a block, it ended in
    KilledWorker) and print the integral twice."""
    script = tmp_path / "example.py"
    script.write_text(docs_example("from dask.distributed import Client"))
    done = subprocess.run(
        [sys.executable, str(script)],
        capture_output=True,
        text=True,
        timeout=570,
        env=os.environ | {"PYTHONWARNINGS": "ignore"},
    )
    assert done.returncode == 0, done.stderr[-3000:]
    value, integral = map(float, done.stdout.split())
    exact = 2 * math.sin(1.0)
    assert abs(value - exact) <= 16 * math.ulp(exact)
    assert abs(integral - exact) <= 16 * math.ulp(exact)


@pytest.mark.timeout(TIMEOUT)
def test_integral_across_workers_agrees_with_integrate(client):
    n = 10**8
    x, w = quorix.dask.roots_legendre(n, chunks=10**7)
    # The workers sum while this process integrates.
    future = client.compute((w * np.cos(x)).sum())
    here = quorix.integrate(np.cos, -1.0, 1.0, n)
    across = future.result(timeout=TIMEOUT)
    exact = 2 * math.sin(1.0)
    # Both are rounding away from the converged rule's value: each node and
    # weight within a few ulp, each sum within log2(n) ulp of its size.
    assert abs(across - exact) <= 16 * math.ulp(exact)
    assert abs(across - here) <= 16 * math.ulp(exact)
