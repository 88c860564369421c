"""quorix.dask: rules as Dask arrays whose blocks are made where they are
computed, on Dask's own schedulers and on a local cluster of worker
processes."""

import importlib
import math
import os
import pickle
import sys

import numpy as np
import pytest

import low_level
import quorix
from bits import bits

dask = pytest.importorskip("dask")
da = pytest.importorskip("dask.array")
distributed = pytest.importorskip("distributed")
import quorix.dask  # noqa: E402

# A hung cluster fails its test instead of stopping the suite.
TIMEOUT = 120


@pytest.mark.parametrize(
    "n, chunks",
    [
        (0, "auto"),
        (1, 1),
        (5, 2),
        (100, 7),
        (1001, (500, 1, 500)),
        (1001, ((0, 1001, 0),)),
        (4096, "auto"),
        (10**5, "64KiB"),
    ],
)
def test_blocks_are_slices_of_the_whole_rule(n, chunks):
    x, w = quorix.dask.roots_legendre(n, chunks=chunks)
    expected_x, expected_w = low_level.roots_legendre(n)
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
