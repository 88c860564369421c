"""The generalised Gauss-Laguerre rules (weight x^alpha e^(-x) on [0, inf))
against the high-precision reference, worst error per region of the method:
the rules marched whole (n <= 62), the 30 lowest zeros (marched from the
origin, or down from the bulk for alpha above 50), the 30 highest (marched up
from the bulk) and the bulk between (the phase expansion).

The weights are compared with the exact weight function moved to the
computed node, w_exact (x / x_exact)^alpha e^(x_exact - x): one ulp of a node
at x moves its weight by about |alpha - x| ulps, so no double node gives the
exact weights to a few ulps; what the method controls is the weight at the
node it returns. Run with -s to see the figures.
"""

import importlib
import math

import mpmath
import numpy as np
import pytest

import reference
from quorix import _ext

# tools/ is on sys.path once reference is imported; the regions are the
# measurement's.
regions = importlib.import_module("expansions.measure_laguerre").regions

LAGUERRE = _ext.FAMILIES["laguerre"]
TINY = np.finfo(float).tiny

ALPHAS = [-0.9, -0.5, 0.0, 0.5, 3.0, 30.0]
# Around the largest rule marched whole, the first with a bulk, and larger.
ORDERS = [1, 2, 5, 62, 63, 100, 333, 1000]
# The last: turning points so close that the rule is marched whole.
LARGE_ALPHA_ORDERS = [(300.0, 63), (300.0, 1000), (1000.0, 100), (1000.0, 1000), (10000.0, 100)]

# The bounds of the tables, in ulps, per region: the worst figures measured
# on them with about a quarter added (docs/dev/hermite-laguerre-method.md has
# the measurement on more orders). The log weights' worst are where log w
# crosses 0 (ulps of 1 there); for large alpha the rounding of alpha log x.
NODE_ULPS = {"whole": 2, "low": 2, "high": 4, "bulk": 6}
LOG_WEIGHT_ULPS = {"whole": 5, "low": 12, "high": 2, "bulk": 8}
WEIGHT_AT_NODE_ULPS = {"whole": 10, "low": 13, "high": 19, "bulk": 19}
LARGE_ALPHA_NODE_ULPS = {"whole": 2, "low": 16, "high": 5, "bulk": 9}
LARGE_ALPHA_LOG_WEIGHT_ULPS = {"whole": 2, "low": 2, "high": 2, "bulk": 36}


def errors(n, alpha):
    """Per element: node ulps, log-weight ulps and plain-weight ulps (normal
    weights only, else 0), the weights against the exact ones moved to the
    computed node."""
    exact = reference.laguerre(n, alpha)
    x, log_w = _ext.family_rule(LAGUERRE, n, alpha, log_weights=True)
    _, w = _ext.family_rule(LAGUERRE, n, alpha)
    nodes = np.array(exact.doubles("x"))
    node_ulps = np.abs(x - nodes) / np.spacing(nodes)
    log_ulps = np.zeros(n)
    weight_ulps = np.zeros(n)
    with mpmath.workdps(60):
        for i in range(n):
            xi = mpmath.mpf(float(x[i]))
            moved = exact.log_w[i] + alpha * mpmath.log(xi / exact.x[i]) - (xi - exact.x[i])
            log_ulps[i] = float(abs(log_w[i] - moved)) / np.spacing(max(1.0, abs(float(moved))))
            at_node = mpmath.exp(moved)
            if TINY <= at_node < np.finfo(float).max:
                weight_ulps[i] = float(abs(w[i] - at_node) / at_node) / 2.0**-52
    return x, log_w, node_ulps, log_ulps, weight_ulps


@pytest.mark.parametrize("alpha", ALPHAS)
@pytest.mark.parametrize("n", ORDERS)
def test_errors_per_region_within_bounds(n, alpha):
    x, log_w, node_ulps, log_ulps, weight_ulps = errors(n, alpha)
    assert np.isfinite(x).all() and np.isfinite(log_w).all()
    worst = {
        name: (node_ulps[at].max(), log_ulps[at].max(), weight_ulps[at].max())
        for name, at in regions(n).items()
    }
    for name, (nodes, logs, weights) in worst.items():
        print(f"n = {n}, alpha = {alpha}, {name}: nodes {nodes:.0f}, log w {logs:.0f}, w {weights:.0f} ulps")
    for name, (nodes, logs, weights) in worst.items():
        assert nodes <= NODE_ULPS[name], name
        assert logs <= LOG_WEIGHT_ULPS[name], name
        assert weights <= WEIGHT_AT_NODE_ULPS[name], name


@pytest.mark.parametrize(("alpha", "n"), LARGE_ALPHA_ORDERS)
def test_large_alpha_nodes_and_log_weights(alpha, n):
    # Most plain weights overflow here: the log form carries the rule.
    x, log_w, node_ulps, log_ulps, _ = errors(n, alpha)
    assert np.isfinite(log_w).all()
    worst = {name: (node_ulps[at].max(), log_ulps[at].max()) for name, at in regions(n).items()}
    for name, (nodes, logs) in worst.items():
        print(f"n = {n}, alpha = {alpha}, {name}: nodes {nodes:.0f}, log w {logs:.0f}")
    for name, (nodes, logs) in worst.items():
        assert nodes <= LARGE_ALPHA_NODE_ULPS[name], name
        assert logs <= LARGE_ALPHA_LOG_WEIGHT_ULPS[name], name


def log_sum(log_w):
    top = log_w.max()
    return top + math.log(np.sum(np.exp(log_w - top)))


@pytest.mark.parametrize("alpha", [-0.9, 0.0, 3.0, 300.0, 1000.0])
def test_ten_thousand_nodes_interlace_and_sum_to_gamma(alpha):
    # Interlacing with the rule of one order less catches a zero given its
    # neighbour's index; the sum of the weights is Gamma(alpha + 1).
    n = 10**4
    x, log_w = _ext.family_rule(LAGUERRE, n, alpha, log_weights=True)
    below, _ = _ext.family_rule(LAGUERRE, n - 1, alpha, log_weights=True)
    assert np.isfinite(log_w).all()
    assert (x[:-1] < below).all() and (below < x[1:]).all()
    assert abs(log_sum(log_w) - math.lgamma(alpha + 1.0)) <= 1e-13 * max(1.0, math.lgamma(alpha + 1.0))


@pytest.mark.parametrize("alpha", [-0.9, 0.0, 3.0])
def test_a_million_weights_sum_to_gamma(alpha):
    _, w = _ext.family_rule(LAGUERRE, 10**6, alpha)
    assert abs(math.fsum(w) / math.gamma(alpha + 1.0) - 1.0) <= 1e-13


@pytest.mark.parametrize(("alpha", "n"), [(0.0, 10**4), (300.0, 1000), (1000.0, 100), (1000.0, 10**4)])
def test_weight_range_is_where_plain_weights_are_usable(alpha, n):
    _, w = _ext.family_rule(LAGUERRE, n, alpha)
    usable = np.flatnonzero((w > 0) & np.isfinite(w))
    expected = (int(usable[0]), int(usable[-1] - usable[0]) + 1) if len(usable) else (0, 0)
    assert _ext.family_weight_range(LAGUERRE, n, alpha) == expected
    assert not np.isnan(w).any()
