"""The families with parameters through quorix._ext (Jacobi, Hermite,
Laguerre): their rules against the high-precision reference of
tools/quadgen, their log weights where the plain ones leave the double
range, and the binding's keywords, forms and refusals."""

import math

import mpmath
import numpy as np
import pytest

import reference
from instrumentation import uninstrumented_only
from quorix import _ext

FAMILIES = _ext.FAMILIES

# (family, alpha, beta): both sides of 0, near -1, large, and the symmetric
# Jacobi weights (Gegenbauer), a large one among them.
PARAMETERS = [
    ("jacobi", 0.5, -0.3),
    ("jacobi", -0.9, 0.25),
    ("jacobi", 2.0, 2.0),
    ("jacobi", 7.0, 0.0),
    ("jacobi", 150.0, 150.0),  # a mass from Stirling's series, beyond tgamma's range
    ("hermite", 0.0, 0.0),
    ("laguerre", 0.0, 0.0),
    ("laguerre", -0.7, 0.0),
    ("laguerre", 5.5, 0.0),
]

# The errors measured at these orders (ulp; the log weight in ulp of
# max(1, |log w|)), rounded up: the nodes correctly rounded; the angles,
# 2 asin(sqrt(r/2)) from the distance r to the nearer end (three roundings),
# within 1.24 ulp.
NODE_ULP = 0.5
# The Jacobi family forms x as the cosine of its angle, as the Gauss-Legendre
# rules do: the angle's error times sin(theta), an absolute error of at
# most some 2^-53 (docs/dev/jacobi-method.md measures the angles), many ulp
# of an x near 0.
JACOBI_NODE_ABSOLUTE = 2.0**-51
ANGLE_ULP = 1.5
WEIGHT_ULP = 3.0
LOG_WEIGHT_ULP = 2.0
# The Laguerre row has its own O(n) rule, whose nodes are not correctly
# rounded: one ulp of a node at x moves its weight by about |alpha - x| ulps,
# so its plain weights are compared with the exact weight moved to the
# computed node in tests/python/test_laguerre.py (which has its bounds by
# region) rather than here; nodes and log weights to the worst of those.
OWN_RULE_ULPS = {"laguerre": (6.0, None, 8.0)}


def bounds(family):
    """(node, weight, log weight) bounds, the weights' None where not compared here."""
    return OWN_RULE_ULPS.get(family, (NODE_ULP, WEIGHT_ULP, LOG_WEIGHT_ULP))


def exact_rule(family, n, alpha, beta):
    if family == "jacobi":
        return reference.jacobi(n, alpha, beta, jobs=1)
    if family == "hermite":
        return reference.hermite(n, jobs=1)
    return reference.laguerre(n, alpha, jobs=1)


def worst(computed, exact):
    return max(abs(reference.error_in_ulps(float(c), e)) for c, e in zip(computed, exact, strict=True))


def worst_absolute(computed, exact):
    return max(abs(float(mpmath.mpf(float(c)) - e)) for c, e in zip(computed, exact, strict=True))


def nodes_within_bounds(family, x, exact_x, node_ulp):
    if family == "jacobi":
        return worst_absolute(x, exact_x) <= JACOBI_NODE_ABSOLUTE
    return worst(x, exact_x) <= node_ulp


def worst_log(computed, exact):
    return max(
        abs(float((mpmath.mpf(float(c)) - e) / (max(1, abs(e)) * 2.0**-52)))
        for c, e in zip(computed, exact, strict=True)
    )


@pytest.mark.parametrize(("family", "alpha", "beta"), PARAMETERS)
@pytest.mark.parametrize("n", [1, 2, 5, 40, 150])
def test_rules_against_the_high_precision_reference(family, alpha, beta, n):
    exact = exact_rule(family, n, alpha, beta)
    x, w = _ext.family_rule(FAMILIES[family], n, alpha, beta)
    _, log_w = _ext.family_rule(FAMILIES[family], n, alpha, beta, log_weights=True)
    node_ulp, weight_ulp, log_weight_ulp = bounds(family)
    assert nodes_within_bounds(family, x, exact.x, node_ulp)
    if weight_ulp is not None:
        assert worst(w, exact.w) <= weight_ulp
    assert worst_log(log_w, exact.log_w) <= log_weight_ulp
    if family == "jacobi":
        theta, w_theta = _ext.family_angles(FAMILIES[family], n, alpha, beta)
        assert worst(theta, exact.theta) <= ANGLE_ULP
        assert np.array_equal(w_theta, w)


@pytest.mark.parametrize("n", [1, 5, 40])
def test_a_mass_far_from_1_keeps_the_plain_weights(n):
    """The mass 2^(alpha + beta + 1) B(alpha + 1, beta + 1) of (300, 2.5),
    about e^191, is beyond std::tgamma's range (171); the Jacobi family
    forms its logarithm in double-double, so that the plain weights keep
    their bound, where one from a logarithm in double would carry about
    |log w| eps relative (184 ulp at these orders, the recurrence engine's)."""
    exact = exact_rule("jacobi", n, 300.0, 2.5)
    x, w = _ext.family_rule(FAMILIES["jacobi"], n, 300.0, 2.5)
    _, log_w = _ext.family_rule(FAMILIES["jacobi"], n, 300.0, 2.5, log_weights=True)
    assert nodes_within_bounds("jacobi", x, exact.x, NODE_ULP)
    assert worst_log(log_w, exact.log_w) <= LOG_WEIGHT_ULP
    assert worst(w, exact.w) <= WEIGHT_ULP


@pytest.mark.parametrize(
    ("family", "alpha", "n"),
    [("laguerre", 0.0, 400), ("laguerre", 3.0, 1200), ("hermite", 0.0, 1500)],
)
def test_log_weights_beyond_the_double_range(family, alpha, n):
    """Weights below the double range are 0 in the plain form, and their
    logarithms, finite, agree with the reference; family_weight_range holds
    the others."""
    x, w = _ext.family_rule(FAMILIES[family], n, alpha)
    _, log_w = _ext.family_rule(FAMILIES[family], n, alpha, log_weights=True)
    first, count = _ext.family_weight_range(FAMILIES[family], n, alpha)
    inside = np.zeros(n, dtype=bool)
    inside[first : first + count] = True
    assert np.all(np.isfinite(log_w))
    assert np.array_equal(inside, (w > 0) & np.isfinite(w))
    assert not inside.all()
    assert np.all(w[~inside] == 0.0)
    # The smallest weights, far below the double range, to a few ulp of
    # their logarithm; the reference's nodes at the top of the rule.
    exact = exact_rule(family, n, alpha, 0.0)
    node_ulp, _, log_weight_ulp = bounds(family)
    assert worst_log(log_w[-5:], exact.log_w[-5:]) <= log_weight_ulp
    assert worst(x[-5:], exact.x[-5:]) <= node_ulp


def test_mapped_jacobi_rule_carries_the_scale_of_its_weight_function():
    """On [a, b] the weight is (b - t)^alpha (t - a)^beta: the weights sum to
    (b - a)^(alpha + beta + 1) B(alpha + 1, beta + 1)."""
    alpha, beta, a, b = 1.5, 0.5, 2.0, 5.0
    t, w = _ext.family_rule(FAMILIES["jacobi"], 30, alpha, beta, interval=(a, b))
    _, log_w = _ext.family_rule(FAMILIES["jacobi"], 30, alpha, beta, log_weights=True, interval=(a, b))
    assert np.all((t > a) & (t < b)) and np.all(np.diff(t) > 0)
    total = (
        (b - a) ** (alpha + beta + 1)
        * math.gamma(alpha + 1)
        * math.gamma(beta + 1)
        / math.gamma(alpha + beta + 2)
    )
    assert math.isclose(math.fsum(w), total, rel_tol=1e-14)
    assert np.all(np.abs(log_w - np.log(w)) <= 8e-16 * np.maximum(1, np.abs(log_w)))


@pytest.mark.parametrize(("family", "alpha", "beta"), PARAMETERS)
def test_single_nodes_are_elements_of_the_rule(family, alpha, beta):
    n = 17
    x, w = _ext.family_rule(FAMILIES[family], n, alpha, beta)
    _, log_w = _ext.family_rule(FAMILIES[family], n, alpha, beta, log_weights=True)
    for k in (1, 9, n):
        assert _ext.family_node(FAMILIES[family], n, k, alpha, beta) == (x[n - k], w[n - k])
        assert _ext.family_node(FAMILIES[family], n, k, alpha, beta, log_weights=True) == (
            x[n - k],
            log_w[n - k],
        )


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (lambda: _ext.family_rule(FAMILIES["jacobi"], 5, -1.0), "alpha must be finite and greater than -1"),
        (lambda: _ext.family_rule(FAMILIES["jacobi"], 5, 0.0, math.inf), "beta must be finite"),
        (lambda: _ext.family_rule(FAMILIES["laguerre"], 5, 0.5, 0.5), "the laguerre family takes no beta"),
        (lambda: _ext.family_rule(FAMILIES["laguerre"], 5, 2e6), "alpha must be at most 1e+06"),
        (lambda: _ext.family_rule(FAMILIES["laguerre"], 20001, 2e4), "have at most 20000 nodes"),
        (lambda: _ext.family_rule(FAMILIES["hermite"], 5, 0.5), "the hermite family takes no alpha"),
        (lambda: _ext.family_rule(FAMILIES["legendre"], 5, 0.5), "the legendre family takes no alpha"),
        (lambda: _ext.family_rule(FAMILIES["hermite"], 5, interval=(0, 1)), "not cosines of angles"),
        (lambda: _ext.family_angles(FAMILIES["laguerre"], 5), "not cosines of angles"),
        (lambda: _ext.family_rule(FAMILIES["jacobi"], 0, 1.0, 1.0), "at least 1"),
        (lambda: _ext.family_rule(FAMILIES["jacobi"], 5, log_weights=True, interval=(1, 0)), "a < b"),
        (lambda: _ext.family_rule(FAMILIES["jacobi"], 5, interval=(0, math.nan)), "must be finite"),
        (lambda: _ext.family_node(FAMILIES["hermite"], 5, 6), "the index k must lie in 1..n"),
        (lambda: _ext.family_weight_range(FAMILIES["laguerre"], 5, -2.0), "alpha must be finite"),
        (lambda: _ext.family_rule(99, 5), "unknown family 99"),
    ],
)
def test_refusals_are_value_errors_naming_the_reason(call, message):
    with pytest.raises(ValueError, match=None) as raised:
        call()
    assert message in str(raised.value)


def test_keywords_and_defaults():
    """alpha and beta default to 0 (the Legendre weight for Jacobi);
    log_weights and interval are keyword-only; the families of every order
    refuse orders beyond 2^53 - 1 with ValueError."""
    x, w = _ext.family_rule(FAMILIES["jacobi"], 12)
    exact = reference.legendre(12)
    assert nodes_within_bounds("jacobi", x, exact.x, NODE_ULP) and worst(w, exact.w) <= WEIGHT_ULP
    with pytest.raises(TypeError):
        _ext.family_rule(FAMILIES["jacobi"], 12, 0.0, 0.0, True)
    assert _ext.family_weight_range(FAMILIES["legendre"], 10**12) == (0, 10**12)
    with pytest.raises(ValueError, match="at most 2"):
        _ext.family_rule(FAMILIES["legendre"], 2**53)


@uninstrumented_only
def test_a_rule_beyond_memory_is_a_memory_error():
    with pytest.raises(MemoryError):
        _ext.family_rule(FAMILIES["legendre"], 2**53 - 1, log_weights=True)
