"""The NumPy model of the Gauss-Jacobi rule (tools/expansions) within the
bounds that docs/dev/jacobi-method.md measured, region by region, so that
those figures cannot drift: whole rules against the high-precision
reference, including each side of the boundary between the recurrence and
the expansion; single nodes of a large rule against Newton's method in high
precision from them, checked for their index; the Chebyshev rule in closed
form; and the sum of the weights."""

import math

import mpmath
import numpy as np
import pytest

import reference  # puts tools/ on the path
from expansions import jacobi_model, recurrence_region
from expansions.measure_jacobi import exact_node, log_weight_error

# The bounds of docs/dev/jacobi-method.md (ulp; the log weight in ulp of
# max(1, |log w|)): the worst measured over n = 1..300 and every 25th order
# to 1000 on the grid with max(|alpha|, |beta|) <= 5, rounded up, and the
# weights of (3, 7), the one case beyond the grid.
ANGLE_ULP = 1.5
WEIGHT_ULP = 15.0
WEIGHT_ULP_3_7 = 20.0
LOG_WEIGHT_ULP = 5.0


def worst_errors(n, alpha, beta):
    model = jacobi_model.jacobi_rule(n, alpha, beta)
    exact = reference.jacobi(n, alpha, beta, jobs=1)
    angle = max(abs(reference.error_in_ulps(t, e)) for t, e in zip(model.theta, exact.theta, strict=True))
    weight = max(abs(reference.error_in_ulps(w, e)) for w, e in zip(model.w, exact.w, strict=True))
    log_weight = max(abs(log_weight_error(v, e)) for v, e in zip(model.log_w, exact.log_w, strict=True))
    return set(model.region), angle, weight, log_weight


def boundary(alpha, beta):
    """The last order of the recurrence and the first of the expansion."""
    last = recurrence_region.small_n(alpha, beta)
    return [
        pytest.param(last, alpha, beta, id=f"{alpha},{beta}-n{last}"),
        pytest.param(last + 1, alpha, beta, id=f"{alpha},{beta}-n{last + 1}"),
    ]


@pytest.mark.parametrize(
    "n, alpha, beta",
    [
        (1, 0.9, -0.1),
        (2, -0.9, -0.9),
        (7, 5.0, -0.9),
        (100, 0.0, 0.0),
        (101, 0.9, -0.1),
        (160, -0.9, 5.0),
        (250, 3.0, 7.0),
        *boundary(0.9, -0.1),
        *boundary(5.0, 2.0),
        *boundary(-0.5, 0.0),
    ],
)
def test_whole_rules_within_the_documented_bounds(n, alpha, beta):
    regions, angle, weight, log_weight = worst_errors(n, alpha, beta)
    weight_bound = WEIGHT_ULP if max(abs(alpha), abs(beta)) <= 5 else WEIGHT_ULP_3_7
    assert regions <= {"left", "right", "recurrence"}
    assert angle <= ANGLE_ULP, (regions, angle)
    assert weight <= weight_bound, (regions, weight)
    assert log_weight <= LOG_WEIGHT_ULP, (regions, log_weight)


def test_single_nodes_of_a_large_rule_are_the_zeros_of_their_index():
    """n = 10^5: both ends, the middle (where the two sides meet) and between,
    each polished in high precision from the model's value and refused unless
    it is the zero of the same index."""
    n, alpha, beta = 10**5, 0.9, -0.1
    indexes = np.array([1, 2, 40, n // 2, n // 2 + 1, n - 300, n - 1, n])
    theta, w, log_w, regions = jacobi_model.jacobi_nodes(n, alpha, beta, indexes)
    assert set(regions) == {"left", "right"}
    rec = reference.recurrence.jacobi(n, alpha, beta)
    poly = reference.gauss.orthonormal(rec, n)
    for i, index in enumerate(indexes):
        exact_theta, exact_w, exact_log_w = exact_node(poly, rec, n, int(index), theta[i])
        assert abs(reference.error_in_ulps(theta[i], exact_theta)) <= ANGLE_ULP
        assert abs(reference.error_in_ulps(w[i], exact_w)) <= WEIGHT_ULP
        assert abs(log_weight_error(log_w[i], exact_log_w)) <= LOG_WEIGHT_ULP


def test_single_nodes_are_the_whole_rules_nodes_bit_for_bit():
    n, alpha, beta = 300, 2.0, -0.5
    rule = jacobi_model.jacobi_rule(n, alpha, beta)
    indexes = np.arange(1, n + 1)
    theta, w, log_w, _ = jacobi_model.jacobi_nodes(n, alpha, beta, indexes)
    assert (
        np.array_equal(theta, rule.theta) and np.array_equal(w, rule.w) and np.array_equal(log_w, rule.log_w)
    )


@pytest.mark.parametrize("n", [7, 64, 1001])
def test_chebyshev_first_kind_in_closed_form(n):
    """(-1/2, -1/2): theta_k = (2k - 1) pi / (2n), w_k = pi / n; every
    correction of the expansion vanishes (A = B = 0)."""
    rule = jacobi_model.jacobi_rule(n, -0.5, -0.5)
    k = np.arange(n, 0, -1)
    with mpmath.workdps(30):
        exact_theta = [(2 * int(i) - 1) * mpmath.pi / (2 * n) for i in k]
        exact_w = mpmath.pi / n
    assert (
        max(abs(reference.error_in_ulps(t, e)) for t, e in zip(rule.theta, exact_theta, strict=True)) <= 1.5
    )
    assert max(abs(reference.error_in_ulps(w, exact_w)) for w in rule.w) <= 4


@pytest.mark.parametrize("alpha, beta", [(0.9, -0.1), (-0.5, 0.0), (5.0, -0.9)])
def test_weights_sum_to_the_mass(alpha, beta):
    n = 500
    rule = jacobi_model.jacobi_rule(n, alpha, beta)
    mass = (
        math.exp2(alpha + beta + 1)
        * math.gamma(alpha + 1)
        * math.gamma(beta + 1)
        / math.gamma(alpha + beta + 2)
    )
    assert math.fsum(rule.w) == pytest.approx(mass, rel=1e-14)
    assert np.all(np.diff(rule.theta) < 0) and 0 < rule.theta[-1] and rule.theta[0] < math.pi


def test_log_weights_of_large_parameters_stay_finite():
    """(1000, 0.5): weights of about 10^295 and log weights beyond any double
    weight's range; the angles keep their accuracy (the weights' relative
    accuracy there is the open problem of the mass's logarithm)."""
    n, alpha, beta = 60, 1000.0, 0.5
    model = jacobi_model.jacobi_rule(n, alpha, beta)
    exact = reference.jacobi(n, alpha, beta, jobs=1)
    assert np.all(np.isfinite(model.log_w)) and np.all(np.isfinite(model.theta))
    assert (
        max(abs(reference.error_in_ulps(t, e)) for t, e in zip(model.theta, exact.theta, strict=True))
        <= ANGLE_ULP
    )
    assert max(abs(float(v - e)) for v, e in zip(model.log_w, exact.log_w, strict=True)) < 1e-11
