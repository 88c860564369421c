"""The library's Gauss–Hermite rule (the family "hermite" of quorix._ext)
against the high-precision reference, on a table of orders that puts zeros
in every region of the method: Newton's method on the recurrence up to 62
points, the march over the 30 top zeros, and the phase series from the
centre and from the top (docs/dev/hermite-laguerre-method.md). The worst
error per region of each order is printed in the run's summary.

Errors: nodes in ulps of the exact node (0 excluded: it is exact), plain
weights in ulps of the exact weight where that is a normal double, log
weights in ulps of max(1, |log w|).
"""

import math

import numpy as np
import pytest

import reference
from quorix import _ext

HERMITE = _ext.FAMILIES["hermite"]
TINY = np.finfo(float).tiny
BOUNDS = {"nodes": 4, "weights": 8, "log weights": 8}

# The largest rules of the recurrence and the first marched ones, odd and
# even; rules whose edge weights are normal (marched in double-double) and
# whose are not; and orders that were the worst per region of the method's
# measurement; and rules with nodes beyond the normal weights in the bulk.
ORDERS = [1, 2, 3, 4, 30, 61, 62, 63, 64, 100, 122, 147, 208, 313, 361, 422, 633, 1000, 2001, 3000]

REGIONS = ("recurrence", "bulk from the centre", "bulk from the top", "edge")


def regions(n):
    """The region of each zero above 0 (ascending), as the method assigns them."""
    half = n // 2
    m = np.arange(1, half + 1)
    k = half + 1 - m
    if n <= 62:
        return np.zeros(half, dtype=int)
    centre = 8 * m - 4 + 4 * (n % 2) <= 2 * n + 1
    return np.where(k <= 30, 3, np.where(centre, 1, 2))


def ulps(computed, exact, scale):
    return np.abs(computed - exact) / np.spacing(scale)


@pytest.mark.parametrize("n", ORDERS)
def test_errors_per_region_within_bounds(n, accuracy_report):
    exact = reference.hermite(n)
    x, w = _ext.family_rule(HERMITE, n)
    _, log_w = _ext.family_rule(HERMITE, n, log_weights=True)
    # The zeros above 0: the rule is antisymmetric (tests/cpp/hermite_rule_test.cpp).
    above = slice(n // 2 + n % 2, None)
    x_exact, log_exact = (np.array(exact.doubles(f))[above] for f in ("x", "log_w"))
    w_exact = np.array([float(v) for v in exact.w])[above]
    normal = w_exact >= TINY
    errors = {
        "nodes": ulps(x[above], x_exact, x_exact),
        "weights": np.where(normal, ulps(w[above], w_exact, np.where(normal, w_exact, 1.0)), 0.0),
        "log weights": ulps(log_w[above], log_exact, np.maximum(1.0, np.abs(log_exact))),
    }
    region = regions(n)
    cells = []
    for r, name in enumerate(REGIONS):
        if np.any(region == r):
            worst = "/".join(f"{errors[kind][region == r].max():.0f}" for kind in BOUNDS)
            cells.append(f"{name} {worst}")
    accuracy_report.append(f"hermite n = {n}: worst ulps (nodes/weights/log weights): {'; '.join(cells)}")
    for kind, bound in BOUNDS.items():
        assert errors[kind].max(initial=0.0) <= bound, kind
    if n % 2:
        assert (
            x[n // 2] == 0.0 and abs(w[n // 2] / float(exact.w[n // 2]) - 1.0) <= BOUNDS["weights"] * 2.0**-52
        )


@pytest.mark.parametrize("n", [2, 63, 1000, 10**6 + 1])
def test_weight_range_and_single_nodes(n):
    x, w = _ext.family_rule(HERMITE, n)
    first, count = _ext.family_weight_range(HERMITE, n)
    assert count == np.count_nonzero(w) and np.all(w[first : first + count] > 0)
    for k in (1, n // 2 + 1, n):
        assert _ext.family_node(HERMITE, n, k) == (x[n - k], w[n - k])


def test_large_rule_sums_to_sqrt_pi():
    _, w = _ext.family_rule(HERMITE, 10**6)
    assert abs(math.fsum(w) / math.sqrt(math.pi) - 1.0) <= 1e-13


@pytest.mark.parametrize("interval", [(-1.0, 1.0), (0.0, 2.0)])
def test_no_interval_and_no_angles(interval):
    with pytest.raises(ValueError):
        _ext.family_rule(HERMITE, 10, interval=interval)
    with pytest.raises(ValueError):
        _ext.family_angles(HERMITE, 10)
