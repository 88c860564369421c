"""quorix.rule_slice: any run of elements of a rule, bit for bit the same as
those elements of the whole rule, into new arrays or into the caller's; the
correctly rounded rule by default, the fast one with correctly_rounded=False."""

import pickle

import numpy as np
import pytest

import low_level
import quorix
from bits import bits
from quorix import _ext

SENTINEL = -7.25


def slices_of(n):
    """Bounds that meet every edge of an n-point rule: its two ends, the
    middle where the end angles change sides, and NumPy's readings of
    negative, missing and out-of-range bounds."""
    half = n // 2
    return [
        (0, n),
        (None, None),
        (0, 1),
        (n - 1, n),
        (0, 0),
        (n, n),
        (half, half + 1),
        (max(half - 2, 0), half + 2),
        (-3, None),
        (None, -1),
        (-n - 5, n + 5),
        (5, 2),
        (n + 3, n + 9),
    ]


# Tabulated orders (up to 100) and the formula's, odd and even, with
# orders at the switch between the two.
ORDERS = [1, 2, 5, 6, 99, 100, 101, 102, 1000, 1001]
CASES = [(n, start, stop) for n in ORDERS for start, stop in slices_of(n)]

# The whole rules the slices are cut from: correctly rounded (the default)
# and the fast rule of _quorix.
WHOLE_RULES = {True: _ext.roots_legendre_correctly_rounded, False: low_level.roots_legendre}


@pytest.fixture(scope="module")
def whole_rules():
    return {(n, exact): rule(n) for n in ORDERS for exact, rule in WHOLE_RULES.items()}


@pytest.mark.parametrize("correctly_rounded", [True, False])
@pytest.mark.parametrize("n, start, stop", CASES)
def test_slices_are_the_elements_of_the_whole_rule(whole_rules, n, start, stop, correctly_rounded):
    x_all, w_all = whole_rules[n, correctly_rounded]
    expected = x_all[start:stop], w_all[start:stop]

    keywords = {} if correctly_rounded else {"correctly_rounded": False}
    x, w = quorix.rule_slice(n, start, stop, **keywords)
    assert (x.dtype, w.dtype) == (np.float64, np.float64)
    assert (bits(x), bits(w)) == (bits(expected[0]), bits(expected[1]))

    # Into views that start inside larger arrays: the slice lands exactly
    # there, and nothing around it is touched.
    count = len(expected[0])
    x_buffer, w_buffer = np.full(count + 5, SENTINEL), np.full(count + 5, SENTINEL)
    out = x_buffer[3 : 3 + count], w_buffer[2 : 2 + count]
    result = quorix.rule_slice(n, start, stop, out=out, **keywords)
    assert result[0] is out[0] and result[1] is out[1]
    assert bits(x_buffer) == bits([SENTINEL] * 3 + list(expected[0]) + [SENTINEL] * 2)
    assert bits(w_buffer) == bits([SENTINEL] * 2 + list(expected[1]) + [SENTINEL] * 3)


def single_node(n, k, correctly_rounded):
    """(x, w) of node k of order n, from the single-node functions."""
    if correctly_rounded:
        _, weight, x = _ext.gl_node_correctly_rounded(n, k)
        return x, weight
    pair = low_level.gl_pair(n, k)
    return pair.x(), pair.weight


@pytest.mark.parametrize("correctly_rounded", [True, False])
@pytest.mark.parametrize("n", [2**32 + 1, 2**53 - 1])
@pytest.mark.parametrize("where", ["start", "middle", "end"])
def test_slices_of_rules_too_large_to_build(n, where, correctly_rounded):
    """Element i is node k = n - i of the single-node function, even where no
    whole rule can be made to compare with; and a slice is the same wherever
    it is cut."""
    first = {"start": 0, "middle": n // 2 - 3, "end": n - 6}[where]
    x, w = quorix.rule_slice(n, first, first + 6, correctly_rounded=correctly_rounded)
    nodes = [single_node(n, n - first - i, correctly_rounded) for i in range(6)]
    assert bits(x) == bits([node[0] for node in nodes])
    assert bits(w) == bits([node[1] for node in nodes])
    inner = quorix.rule_slice(n, first + 2, first + 4, correctly_rounded=correctly_rounded)
    assert (bits(inner[0]), bits(inner[1])) == (bits(x[2:4]), bits(w[2:4]))


def native_float64_arrays(count):
    """float64 arrays that do not carry NumPy's one float64 descriptor."""
    with_metadata = np.dtype(np.float64, metadata={"unit": "1"})
    unpickled = pickle.loads(pickle.dumps(np.dtype(np.float64)))
    return {
        "metadata": (np.empty(count, with_metadata), np.empty(count, with_metadata)),
        "unpickled": (np.empty(count, unpickled), np.empty(count, unpickled)),
        "one-buffer": tuple(np.empty((2, count))),  # rows of one array
    }


@pytest.mark.parametrize("kind", ["metadata", "unpickled", "one-buffer"])
def test_out_takes_any_native_float64_array(kind):
    out = native_float64_arrays(4)[kind]
    quorix.rule_slice(1001, 498, 502, out=out)
    expected = quorix.rule_slice(1001, 498, 502)
    assert (bits(out[0]), bits(out[1])) == (bits(expected[0]), bits(expected[1]))


def test_out_into_a_memory_mapped_file(tmp_path):
    path = tmp_path / "rule.f8"
    n = 2001
    stored = np.memmap(path, dtype=np.float64, mode="w+", shape=(2, n))
    for first in range(0, n, 500):
        stop = min(first + 500, n)
        quorix.rule_slice(n, first, stop, out=(stored[0, first:stop], stored[1, first:stop]))
    stored.flush()
    del stored
    x, w = np.fromfile(path).reshape(2, n)
    expected = quorix.roots_legendre(n)
    assert (bits(x), bits(w)) == (bits(expected[0]), bits(expected[1]))


def test_adjacent_views_of_one_buffer_do_not_overlap():
    joint = np.full(8, SENTINEL)
    quorix.rule_slice(1000, 10, 14, out=(joint[:4], joint[4:]))
    expected = quorix.rule_slice(1000, 10, 14)
    assert bits(joint) == bits(expected[0]) + bits(expected[1])


# The compiled slice functions, each with the arguments after n and first.
INTO = {
    "roots_legendre_into": lambda n, first, out, cr: _ext.roots_legendre_into(n, first, *out, cr),
    "legendre_angles_into": lambda n, first, out, cr: _ext.legendre_angles_into(n, first, *out, cr),
    "legendre_end_angles_into": lambda n, first, out, cr: _ext.legendre_end_angles_into(n, first, *out, cr),
    "gauss_legendre_into": lambda n, first, out, cr: _ext.gauss_legendre_into(n, first, 0.0, 1.0, *out, cr),
    "gauss_legendre_into, infinite bound": lambda n, first, out, cr: _ext.gauss_legendre_into(
        n, first, 0.0, np.inf, *out, cr
    ),
}


@pytest.mark.parametrize("into", INTO.values(), ids=INTO.keys())
@pytest.mark.parametrize("n, first, count", [(10, 8, 4), (2**53, 0, 1), (10, 0, 4)])
def test_correctly_rounded_slices_refuse_as_the_fast_ones(into, n, first, count):
    """Either accuracy takes and refuses the same arguments with the same
    exception, before writing anything."""
    outcomes = []
    for correctly_rounded in (False, True):
        out = np.full(count, SENTINEL), np.full(count, SENTINEL)
        try:
            into(n, first, out, correctly_rounded)
        except Exception as error:  # noqa: BLE001 (the type is what is compared)
            outcomes.append(type(error))
            assert bits(out[0]) == bits(out[1]) == bits([SENTINEL] * count)
        else:
            outcomes.append(None)
    assert outcomes[0] == outcomes[1]
