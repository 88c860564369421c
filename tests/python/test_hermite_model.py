"""The NumPy model of the O(n) Gauss-Hermite method (tools/expansions/hermite.py)
against the high-precision reference, on a table of orders that puts zeros in
every region (recurrence for n <= 42, the phase series from the centre and
from the top, the Taylor march at the edge), so that the bounds documented in
docs/dev/hermite-laguerre-method.md cannot drift.

The weights are compared with the exact weight function at the computed node
(the exact node in high precision), since e^(-x^2) turns one ulp of a node at
x into 2 x^2 ulps of its weight; the plain weights' error against the exact
weight is the documented figure in the page, not a bound here.
"""

import importlib
import math

import mpmath
import numpy as np
import pytest

import reference

# tools/ is on sys.path once reference is imported.
hermite = importlib.import_module("expansions.hermite")

TINY = np.finfo(float).tiny
NODE_ULPS = 4
# Above the 8 ulps the C++ rule is to meet: the worst are marched edge zeros
# (the march carries phi_n' through up to 20 zeros); see the page.
WEIGHT_AT_NODE_ULPS = 64
LOG_WEIGHT_ULPS = 9

# Orders chosen for the worst cases of the full measurement and the region
# boundaries: the largest recurrence order, the first marched one, odd and
# even, and the worst orders per region of measure_hermite.py.
ORDERS = [1, 2, 3, 30, 42, 43, 44, 122, 130, 147, 208, 313, 422, 514, 633]


@pytest.fixture(scope="module", params=ORDERS)
def rule(request):
    n = request.param
    return n, reference.hermite(n), hermite.gauss_hermite(n)


def test_nodes_and_log_weights_within_bounds(rule):
    n, exact, (x, w, log_w) = rule
    nodes = np.array(exact.doubles("x"))
    nonzero = nodes != 0
    node_ulps = np.abs(x - nodes)[nonzero] / np.spacing(np.abs(nodes[nonzero]))
    log_exact = np.array(exact.doubles("log_w"))
    log_ulps = np.abs(log_w - log_exact) / np.spacing(np.maximum(1.0, np.abs(log_exact)))
    print(f"n = {n}: nodes {node_ulps.max(initial=0):.0f} ulps, log weights {log_ulps.max():.0f} ulps")
    assert node_ulps.max(initial=0) <= NODE_ULPS
    assert log_ulps.max() <= LOG_WEIGHT_ULPS


def test_weights_at_the_computed_nodes(rule):
    n, exact, (x, w, _) = rule
    worst = 0.0
    with mpmath.workdps(60):
        for xk, wk, x_exact, w_exact in zip(x, w, exact.x, exact.w, strict=True):
            # The weight function moved to the computed node: w e^(x_exact^2 - x^2).
            at_node = w_exact * mpmath.exp(x_exact**2 - mpmath.mpf(float(xk)) ** 2)
            if at_node >= TINY:
                worst = max(worst, float(abs(wk - at_node) / at_node) / 2.0**-52)
    print(f"n = {n}: weights at the computed nodes {worst:.0f} ulps")
    assert worst <= WEIGHT_AT_NODE_ULPS


def test_symmetry_and_centre(rule):
    n, _, (x, w, log_w) = rule
    assert np.array_equal(x, -x[::-1])
    assert np.array_equal(w, w[::-1]) and np.array_equal(log_w, log_w[::-1])
    if n % 2:
        assert x[n // 2] == 0.0


@pytest.mark.parametrize("n", [3001, 10**5 + 1, 10**6])
def test_large_rules_sum_interlace_and_subsample(n):
    x, w, log_w = hermite.gauss_hermite(n)
    below, _, _ = hermite.gauss_hermite(n - 1)
    assert np.all(np.isfinite(x)) and np.all(np.isfinite(w)) and np.all(np.isfinite(log_w))
    # The zeros of H_(n-1) lie strictly between those of H_n: a zero given the
    # index of its neighbour breaks this.
    assert np.all(x[:-1] < below) and np.all(below < x[1:])
    assert abs(math.fsum(w) / math.sqrt(math.pi) - 1.0) <= 1e-13
    assert hermite.nonzero_weights(n) == np.count_nonzero(w)
    # Plain weights underflow only where the exact ones (exp of the log
    # weights) are below half the smallest subnormal.
    assert np.all((w > 0) | (log_w < math.log(2.0**-1074) + 1e-9))
