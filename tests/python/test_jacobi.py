"""The C++ Gauss-Jacobi rules (through _ext.family_rule and family_node)
against the high-precision reference of tools/quadgen, region by region:
the recurrence of small orders, the march along the equation of the orders
from 100 below the expansion, the expansion from x = +1 (left) and from
x = -1 (right). Whole rules, each side of the boundary between the
recurrence and the expansion, large parameters, and single nodes of rules
of 10^5 and 10^6 nodes, and of marched rules around their restarts,
polished in high precision and checked for their index. The worst error
of each region is printed at the end of the run.

Errors: the angle in ulp of the exact theta, the weight in ulp of the exact
weight, the log weight in ulp of max(1, |log w|)."""

import numpy as np
import pytest

import reference  # puts tools/ on the path
from expansions import jacobi_model, recurrence_region
from expansions.measure_jacobi import exact_node, log_weight_error
from quorix import _ext

JACOBI = _ext.FAMILIES["jacobi"]

# Bounds in ulp: max(|alpha|, |beta|) <= 5, and larger parameters.
ANGLE_ULP = 2.0
WEIGHT_ULP = 6.0
WEIGHT_ULP_LARGE = 8.0
LOG_WEIGHT_ULP = 2.0


@pytest.fixture(scope="module")
def worst(accuracy_report):
    """region -> [angle, weight, log weight, where the weight was worst];
    reported in the run's summary when the module's tests are done."""
    table = {}
    yield table
    for region, (angle, weight, log_weight, where) in sorted(table.items()):
        accuracy_report.append(
            f"jacobi {region}: angle {angle:.2f} ulp, weight {weight:.2f} ulp at (n, alpha, beta, k) = "
            f"{where}, log weight {log_weight:.2f} ulp"
        )


def record(worst, region, angle, weight, log_weight, where):
    entry = worst.setdefault(region, [0.0, 0.0, 0.0, None])
    entry[0] = max(entry[0], angle)
    if weight >= entry[1]:
        entry[1], entry[3] = weight, where
    entry[2] = max(entry[2], log_weight)


SEGMENT = recurrence_region.MARCH_SEGMENT


def below_expansion(n, alpha, beta):
    """The region of the orders the expansion does not serve."""
    return "march" if n >= recurrence_region.MARCH_FROM else "recurrence"


def regions(n, alpha, beta):
    """The region of each element (nodes ascending): the model's boundaries,
    which the C++ keeps."""
    if n <= recurrence_region.small_n(alpha, beta):
        return [below_expansion(n, alpha, beta)] * n
    split = jacobi_model.split_index(n, alpha, beta)
    # Element i is node k = n - i from x = +1, computed from +1 for k <= split.
    return ["left" if n - i <= split else "right" for i in range(n)]


def boundary(alpha, beta):
    """The last order of the recurrence and the first of the expansion."""
    last = recurrence_region.small_n(alpha, beta)
    return [(last, alpha, beta), (last + 1, alpha, beta)]


@pytest.mark.parametrize(
    "n, alpha, beta",
    [
        (1, 0.9, -0.1),
        (2, -0.9, -0.9),
        (7, 5.0, -0.9),
        (22, 0.9, -0.1),
        (51, 5.0, 5.0),
        (100, 0.0, 0.0),
        (101, 0.9, -0.1),
        (213, -0.9, 5.0),
        (250, 3.0, 7.0),
        (300, 5.0, -0.9),
        (400, 4.5, -0.7),
        *boundary(0.9, -0.1),
        *boundary(5.0, 2.0),
        *boundary(-0.5, 0.0),
        *boundary(-0.99, -0.5),
    ],
)
def test_whole_rules_against_the_reference(worst, n, alpha, beta):
    theta, w = _ext.family_angles(JACOBI, n, alpha, beta)
    _, log_w = _ext.family_angles(JACOBI, n, alpha, beta, log_weights=True)
    exact = reference.jacobi(n, alpha, beta, jobs=1)
    bound = WEIGHT_ULP if max(abs(alpha), abs(beta)) <= 5 else WEIGHT_ULP_LARGE
    for i, region in enumerate(regions(n, alpha, beta)):
        angle = abs(reference.error_in_ulps(theta[i], exact.theta[i]))
        weight = abs(reference.error_in_ulps(w[i], exact.w[i]))
        log_weight = abs(log_weight_error(log_w[i], exact.log_w[i]))
        record(worst, region, angle, weight, log_weight, (n, alpha, beta, n - i))
        assert angle <= ANGLE_ULP, (region, i, angle)
        assert weight <= bound, (region, i, weight)
        assert log_weight <= LOG_WEIGHT_ULP, (region, i, log_weight)


@pytest.mark.parametrize(
    "n, alpha, beta",
    [
        (5, 1000.0, 1000.0),
        (40, 1000.0, 0.5),
        (99, 100.0, -0.5),
        (100, 100.0, -0.5),
        (200, 100.0, -0.5),
        (40, 30.0, 300.0),
        (60, 1000.0, 0.5),
        (1000, 100.0, 100.0),
        (1046, 7.0, 100.0),
        (2600, 300.0, 7.0),
    ],
)
def test_large_parameters_against_the_reference(worst, n, alpha, beta):
    """Every order here is below the expansion (N < 11 max(alpha, beta)):
    the recurrence, and the march from n = 100 on, (2600, 300, 7) over a
    restart at each end. The weights of (1000, 0.5) are about 10^295; log
    weights serve beyond."""
    theta, w = _ext.family_angles(JACOBI, n, alpha, beta)
    _, log_w = _ext.family_angles(JACOBI, n, alpha, beta, log_weights=True)
    exact = reference.jacobi(n, alpha, beta, jobs=1)
    for i in range(n):
        angle = abs(reference.error_in_ulps(theta[i], exact.theta[i]))
        log_weight = abs(log_weight_error(log_w[i], exact.log_w[i]))
        weight = abs(reference.error_in_ulps(w[i], exact.w[i])) if np.isfinite(w[i]) and w[i] > 0 else 0.0
        region = below_expansion(n, alpha, beta) + ", large parameters"
        record(worst, region, angle, weight, log_weight, (n, alpha, beta, n - i))
        assert angle <= ANGLE_ULP, (i, angle)
        assert weight <= WEIGHT_ULP_LARGE, (i, weight)
        assert log_weight <= LOG_WEIGHT_ULP, (i, log_weight)


# Just above the boundary N = 11 max(|alpha|, |beta|) for large parameters
# the expansion's truncation shows at the middle of the rule
# (docs/dev/jacobi-method.md, open problems): bounds of their own.
BOUNDARY_WEIGHT_ULP = 20.0
BOUNDARY_LOG_WEIGHT_ULP = 6.0


@pytest.mark.parametrize("n, alpha, beta", [(1100, 100.0, 100.0), (1060, 100.0, -0.5)])
def test_large_parameters_just_above_the_boundary(worst, n, alpha, beta):
    assert n > recurrence_region.small_n(alpha, beta)
    theta, w = _ext.family_angles(JACOBI, n, alpha, beta)
    _, log_w = _ext.family_angles(JACOBI, n, alpha, beta, log_weights=True)
    exact = reference.jacobi(n, alpha, beta, jobs=1)
    for i, region in enumerate(regions(n, alpha, beta)):
        angle = abs(reference.error_in_ulps(theta[i], exact.theta[i]))
        weight = abs(reference.error_in_ulps(w[i], exact.w[i]))
        log_weight = abs(log_weight_error(log_w[i], exact.log_w[i]))
        record(
            worst,
            region + ", large parameters at the boundary",
            angle,
            weight,
            log_weight,
            (n, alpha, beta, n - i),
        )
        assert angle <= ANGLE_ULP, (region, i, angle)
        assert weight <= BOUNDARY_WEIGHT_ULP, (region, i, weight)
        assert log_weight <= BOUNDARY_LOG_WEIGHT_ULP, (region, i, log_weight)


@pytest.mark.parametrize(
    "n, alpha, beta",
    [
        (10**5, 0.9, -0.1),
        (10**5, 5.0, -0.9),
        (10**5, -0.5, 0.0),
        (10**6, 3.0, 7.0),
        (3000, 100.0, 20.0),
        (3000, 200.0, 0.0),
        (2500, 150.0, 30.0),
    ],
)
def test_nodes_of_large_rules_are_the_zeros_of_their_index(worst, n, alpha, beta):
    """Both ends, the middle (where the two sides meet) and between, each
    polished in high precision from the library's angle and refused unless
    it is the zero of the same index."""
    theta, w = _ext.family_angles(JACOBI, n, alpha, beta)
    _, log_w = _ext.family_angles(JACOBI, n, alpha, beta, log_weights=True)
    split = jacobi_model.split_index(n, alpha, beta)
    rec = reference.recurrence.jacobi(n, alpha, beta)
    poly = reference.gauss.orthonormal(rec, n)
    bound = WEIGHT_ULP if max(abs(alpha), abs(beta)) <= 5 else WEIGHT_ULP_LARGE
    for k in sorted({1, 2, 40, split - 1, split, split + 1, n - 300, n - 1, n}):
        i = n - k  # element i is node k from x = +1
        exact_theta, exact_w, exact_log_w = exact_node(poly, rec, n, i + 1, theta[i])
        angle = abs(reference.error_in_ulps(theta[i], exact_theta))
        weight = abs(reference.error_in_ulps(w[i], exact_w))
        log_weight = abs(log_weight_error(log_w[i], exact_log_w))
        region = "left" if k <= split else "right"
        record(worst, region + ", sampled large rules", angle, weight, log_weight, (n, alpha, beta, k))
        assert angle <= ANGLE_ULP, (k, angle)
        assert weight <= bound, (k, weight)
        assert log_weight <= LOG_WEIGHT_ULP, (k, log_weight)


@pytest.mark.parametrize(
    "n, alpha, beta",
    [(20001, 1e4, 0.5), (10000, 1000.0, 1000.0), (9001, 3.0, 1000.0)],
)
def test_marched_nodes_are_the_zeros_of_their_index(worst, n, alpha, beta):
    """Orders the recurrence alone served in O(n^2), or refused (n = 20001):
    at both ends the first zeros, the restarts, the zeros just after them
    and the last of each segment, where the march has gone farthest, and
    the middle, polished in high precision and checked for their index."""
    assert n <= recurrence_region.small_n(alpha, beta)
    theta, w = _ext.family_angles(JACOBI, n, alpha, beta)
    _, log_w = _ext.family_angles(JACOBI, n, alpha, beta, log_weights=True)
    split = jacobi_model.split_index(n, alpha, beta)
    rec = reference.recurrence.jacobi(n, alpha, beta)
    poly = reference.gauss.orthonormal(rec, n)
    from_end = {1, 2, SEGMENT, SEGMENT + 1, SEGMENT + 2, 2 * SEGMENT, 2 * SEGMENT + 1, 5 * SEGMENT}
    ks = {k for k in from_end if k <= split} | {n + 1 - k for k in from_end if k <= n - split}
    for k in sorted(ks | {split, split + 1}):
        i = n - k  # element i is node k from x = +1
        exact_theta, exact_w, exact_log_w = exact_node(poly, rec, n, i + 1, theta[i])
        angle = abs(reference.error_in_ulps(theta[i], exact_theta))
        weight = abs(reference.error_in_ulps(w[i], exact_w)) if np.isfinite(w[i]) and w[i] > 0 else 0.0
        log_weight = abs(log_weight_error(log_w[i], exact_log_w))
        record(worst, "march, sampled large rules", angle, weight, log_weight, (n, alpha, beta, k))
        assert angle <= ANGLE_ULP, (k, angle)
        assert weight <= WEIGHT_ULP_LARGE, (k, weight)
        assert log_weight <= LOG_WEIGHT_ULP, (k, log_weight)
