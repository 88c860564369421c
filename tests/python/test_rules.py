"""Whole rules as NumPy arrays: roots_legendre and roots_legendre_brute."""

import gc
import os

import numpy as np
import pytest

from instrumentation import resident_bytes, uninstrumented_only
from low_level import require_quorix

_quorix = require_quorix()

fast = _quorix.roots_legendre
brute = _quorix.roots_legendre_brute
both = pytest.mark.parametrize("rule", [fast, brute], ids=["fast", "brute"])


# Worked values: the nodes come first and ascend, the weights second. The
# direct rule's middle node is cos of the double pi/2; the Newton rule's is the
# final iterate, and its outer weights for n = 3 carry the derivative of the
# iterate before the last update.
@pytest.mark.parametrize(
    "rule, n, x, w",
    [
        (fast, 1, [6.123233995736766e-17], [2.0]),
        (
            fast,
            5,
            [
                -0.9061798459386641,
                -0.5384693101056832,
                6.123233995736766e-17,
                0.5384693101056831,
                0.906179845938664,
            ],
            [
                0.23692688505618908,
                0.47862867049936647,
                0.5688888888888889,
                0.47862867049936647,
                0.23692688505618908,
            ],
        ),
        (brute, 1, [0.0], [2.0]),
        (
            brute,
            3,
            [-0.7745966692414834, 0.0, 0.7745966692414834],
            [0.5555555555555527, 0.8888888888888888, 0.5555555555555527],
        ),
    ],
    ids=["fast-1", "fast-5", "brute-1", "brute-3"],
)
def test_worked_values(rule, n, x, w):
    nodes, weights = rule(n)
    assert nodes.tolist() == x
    assert weights.tolist() == w


@both
@pytest.mark.parametrize("n", [1, 5, 1000])
def test_arrays_are_writable_contiguous_float64_vectors(rule, n):
    result = rule(n)
    assert type(result) is tuple and len(result) == 2
    for a in result:
        assert a.dtype == np.float64
        assert a.shape == (n,)
        assert a.strides == (8,)
        assert a.flags.writeable
        assert a.flags.c_contiguous


def test_fast_arrays_view_one_capsule():
    x, w = fast(5)
    assert type(x.base).__name__ == "PyCapsule"
    assert x.base is w.base
    assert not x.flags.owndata and not w.flags.owndata
    assert not np.shares_memory(x, w)


def test_brute_arrays_own_copies():
    x, w = brute(5)
    assert x.base is None and w.base is None
    assert x.flags.owndata and w.flags.owndata


@both
def test_order_zero_gives_empty_float64_arrays_of_their_own(rule):
    for a in rule(0):
        assert a.dtype == np.float64
        assert a.shape == (0,)
        assert a.base is None


@pytest.mark.parametrize("dropped", [0, 1], ids=["drop-nodes", "drop-weights"])
def test_dropping_one_array_keeps_the_other(dropped):
    result = list(fast(1001))
    kept = result[1 - dropped]
    expected = kept.copy()
    del result
    gc.collect()
    # Memory freed too early would now be handed out again and overwritten.
    churn = [fast(1001) for _ in range(4)] + [np.full(1001, -7.0) for _ in range(4)]
    assert np.array_equal(kept, expected)
    del churn


@both
def test_writing_into_one_result_leaves_other_results_alone(rule):
    first = rule(50)
    second = rule(50)
    expected = [a.copy() for a in second]
    for a in first:
        a[:] = -1.0
    for a, e in zip(second, expected, strict=True):
        assert np.array_equal(a, e)
    assert all(np.array_equal(a, e) for a, e in zip(rule(50), expected, strict=True))


@uninstrumented_only
@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc/self/statm")
def test_result_memory_goes_with_its_last_array():
    n = 10**6
    result_bytes = 2 * 8 * n

    def run(calls, keep):
        kept = []
        for _ in range(calls):
            x, w = fast(n)
            del x  # the weights alone still hold the result
            if keep:
                kept.append(w)
            del w
        return kept

    # Let the allocator settle, then measure many calls whose results are
    # dropped: a leaked result would stay resident, as the loop writes every
    # page of it.
    run(5, keep=False)
    before = resident_bytes()
    run(40, keep=False)
    growth = resident_bytes() - before
    assert growth < 3 * result_bytes, f"resident memory grew by {growth} bytes over 40 dropped results"

    # The measurement does see results that are kept alive.
    before = resident_bytes()
    kept = run(10, keep=True)
    held = resident_bytes() - before
    del kept
    assert held > 5 * result_bytes, f"10 kept results raised resident memory by only {held} bytes"


@both
def test_order_by_keyword(rule):
    by_keyword = rule(n=3)
    by_position = rule(3)
    for a, b in zip(by_keyword, by_position, strict=True):
        assert np.array_equal(a, b)


@pytest.mark.parametrize(
    "rule, doc",
    [
        (
            fast,
            "roots_legendre(n: typing.SupportsInt | typing.SupportsIndex)"
            " -> tuple[numpy.ndarray, numpy.ndarray]\n\n"
            "Return (x, w) for the Gauss\u2013Legendre rule of order n: the nodes x in ascending order"
            " and their weights w, as two 1-D float64 NumPy arrays of length n. Both arrays share"
            " memory with the library's result (no copy); it is freed when the last of them is gone.\n",
        ),
        (
            brute,
            "roots_legendre_brute(n: typing.SupportsInt | typing.SupportsIndex)"
            " -> tuple[numpy.ndarray, numpy.ndarray]\n\n"
            "Return (x, w) as NumPy arrays for Gauss\u2013Legendre rule of order n.\n",
        ),
    ],
    ids=["fast", "brute"],
)
def test_help_text_and_signature(rule, doc):
    assert rule.__doc__ == doc
