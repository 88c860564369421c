"""The generalised Gauss-Laguerre rules (weight x^alpha e^(-x) on [0, inf))
against the high-precision reference, worst error per region of the method:
the rules computed whole (n <= 62: Laguerre's method polished on the
recurrence, or marched), the 30 lowest zeros (marched from the
origin, or down from the bulk for alpha above 50), the 30 highest (marched up
from the bulk) and the bulk between (the phase expansion).

The weights are compared with the exact weights at the exact nodes, the
ones a user integrates with: one ulp of a node at x moves its weight by
about |alpha - x| ulps (hundreds near the smallest normal weights), so the
rule must carry each node in two parts into its weight, and a fault there
shows at once. Run with -s to see the figures.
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
# Around the largest rule from Laguerre's method (50) and the largest
# computed whole, the first with a bulk, the first
# whose bulk starts from the table (200), and larger.
ORDERS = [1, 2, 5, 41, 50, 51, 62, 63, 100, 200, 333, 1000]
# Large alphas: the bottom marched down from the bulk, most plain weights
# beyond the double range; the last, turning points so close that the
# rule is marched whole. Small rules at large alpha, all zeros near the
# turning points, from Laguerre's method at every n <= 62 (from 100 on).
LARGE_ALPHA_ORDERS = [
    (50.0, 62),
    (100.0, 62),
    (1000.0, 5),
    (1000.0, 20),
    (1000.0, 62),
    (10000.0, 5),
    (10000.0, 20),
    (10000.0, 62),
    (100.0, 73),
    (100.0, 700),
    (300.0, 63),
    (300.0, 1000),
    (1000.0, 100),
    (1000.0, 1000),
    (10000.0, 100),
]
CASES = [(alpha, n) for alpha in ALPHAS for n in ORDERS] + LARGE_ALPHA_ORDERS

# The bounds, in ulps, per region: the worst figures measured on these
# cases with a margin (docs/dev/hermite-laguerre-method.md has the
# measurement on every order to 100 and every 50th to 1000). Plain weights
# where the exact weight is normal; log weights in ulps of
# max(1, |log w|).
NODE_ULPS = {"whole": 2, "low": 2, "high": 5, "bulk": 4}
WEIGHT_ULPS = 8
LOG_WEIGHT_ULPS = {"whole": 5, "low": 5, "high": 6, "bulk": 6}


def errors(n, alpha):
    """Per element: node ulps, log-weight ulps and plain-weight ulps (where
    the exact weight is normal, else 0), against the exact nodes and the
    exact weights there."""
    exact = reference.laguerre(n, alpha)
    x, log_w = _ext.family_rule(LAGUERRE, n, alpha, log_weights=True)
    _, w = _ext.family_rule(LAGUERRE, n, alpha)
    nodes = np.array(exact.doubles("x"))
    node_ulps = np.abs(x - nodes) / np.spacing(nodes)
    log_ulps = np.zeros(n)
    weight_ulps = np.zeros(n)
    with mpmath.workdps(60):
        for i in range(n):
            log_ulps[i] = float(abs(log_w[i] - exact.log_w[i])) / np.spacing(
                max(1.0, abs(float(exact.log_w[i])))
            )
            if TINY <= exact.w[i] < np.finfo(float).max:
                weight_ulps[i] = float(abs(w[i] - exact.w[i]) / exact.w[i]) / 2.0**-52
    return x, log_w, node_ulps, log_ulps, weight_ulps


@pytest.mark.parametrize(("alpha", "n"), CASES)
def test_errors_per_region_within_bounds(n, alpha):
    x, log_w, node_ulps, log_ulps, weight_ulps = errors(n, alpha)
    assert np.isfinite(x).all() and np.isfinite(log_w).all()
    worst = {
        name: (node_ulps[at].max(), log_ulps[at].max(), weight_ulps[at].max())
        for name, at in regions(n).items()
    }
    for name, (nodes, logs, weights) in worst.items():
        print(f"n = {n}, alpha = {alpha}, {name}: nodes {nodes:.1f}, log w {logs:.1f}, w {weights:.1f} ulps")
    for name, (nodes, logs, weights) in worst.items():
        assert nodes <= NODE_ULPS[name], name
        assert logs <= LOG_WEIGHT_ULPS[name], name
        assert weights <= WEIGHT_ULPS, name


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
