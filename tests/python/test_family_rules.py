"""The Jacobi, Gegenbauer, Hermite and Laguerre rules of the package against
the high-precision reference (tests/python/reference.py, O(n^2) in high
precision, so the orders stay moderate): angles or nodes, weights and their
logarithms, and the masses mu; then what each function keeps by design:
the drop-ins as the package's own rules, exact antisymmetry, the rule on
[a, b] with its orientation, weights beyond the double range as zeros, as
an OverflowError and as logarithms, and the elements of nonzero weights.

The families' own accuracy, ulp by ulp, is held to its targets by the
families' tests; what is tested here is what the package adds (which
family, which parameters at which end, scales, orders, forms), with bounds
that any fault of that kind exceeds by many orders of magnitude."""

import functools
import math

import mpmath
import numpy as np
import pytest

import quorix
import reference
from bits import bits

mpmath.mp.prec = 200


@functools.cache
def exact(family, n, *parameters):
    """The reference rule (mpmath values, nodes ascending), computed once per
    test run (for "hermite" the parameter is probabilists=)."""
    if family == "hermite":
        return reference.hermite(n, probabilists=bool(parameters and parameters[0]))
    return getattr(reference, family)(n, *parameters)


def worst_ulps(computed, exact_values):
    return max(abs(reference.error_in_ulps(c, e)) for c, e in zip(computed, exact_values, strict=True))


def worst_log_error(computed, exact_logs):
    """The error of computed logarithms in units of 2^-52 of max(1, |log w|):
    a few units is a log weight as accurate as its size allows."""
    return max(
        abs(float(mpmath.mpf(c) - e)) / (2**-52 * max(1.0, abs(float(e))))
        for c, e in zip(computed, exact_logs, strict=True)
    )


# Each family as the package gives it, (nodes or angles, weights) with or
# without logarithms, beside its reference and the field its first array
# is compared with: angles for Jacobi, whose nodes x = cos(theta) keep only
# their absolute accuracy near 0, the nodes themselves otherwise.
FAMILIES = {
    "jacobi": (lambda n, p, lw: quorix.jacobi_angles(n, *p, log_weights=lw), "jacobi", "theta"),
    "gegenbauer": (
        lambda n, p, lw: quorix.jacobi_angles(n, p[0] - 0.5, p[0] - 0.5, log_weights=lw),
        "gegenbauer",
        "theta",
    ),
    "hermite": (lambda n, p, lw: quorix.gauss_hermite(n, log_weights=lw), "hermite", "x"),
    "laguerre": (lambda n, p, lw: quorix.gauss_laguerre(n, *p, log_weights=lw), "laguerre", "x"),
}
# family, parameters, orders
CASES = [
    ("jacobi", (0.9, -0.1), (1, 2, 9, 60)),
    ("jacobi", (3.0, 7.0), (5, 40)),
    ("jacobi", (-0.5, 0.5), (8,)),
    ("jacobi", (-0.99, 2.5), (30,)),
    ("jacobi", (5.0, -0.75), (33,)),
    ("jacobi", (60.0, 20.0), (30,)),
    ("gegenbauer", (1.5,), (1, 7, 40)),
    ("gegenbauer", (-0.25,), (12,)),
    ("hermite", (), (1, 2, 9, 60)),
    ("laguerre", (0.0,), (1, 2, 9, 60)),
    ("laguerre", (-0.9,), (25,)),
    ("laguerre", (30.5,), (25,)),
]
CASE_ROWS = [(family, p, n) for family, p, orders in CASES for n in orders]
# The relative error allowed in a node, angle or weight (and, relative to
# max(1, |log w|), in a log weight): far above any family's rounding, far
# below what a wrong parameter, end, scale or order gives.
LAYER = 1e-10


def relative_error(computed, exact_value, floor=1e-300):
    return abs(float(mpmath.mpf(computed) - exact_value)) / max(floor, abs(float(exact_value)))


def worst_relative(computed, exact_values, floor=1e-300):
    return max(relative_error(c, e, floor) for c, e in zip(computed, exact_values, strict=True))


@pytest.mark.parametrize("family, parameters, n", CASE_ROWS, ids=[f"{r[0]}{r[1]}-{r[2]}" for r in CASE_ROWS])
def test_rules_against_the_reference(family, parameters, n):
    rule, name, field = FAMILIES[family]
    nodes, w = rule(n, parameters, False)
    _, log_w = rule(n, parameters, True)
    ref = exact(name, n, *parameters)
    errors = {
        field: worst_relative(nodes, getattr(ref, field), floor=1e-300),
        "w": worst_relative(w, ref.w),
        "log w": worst_relative(log_w, ref.log_w, floor=1.0),
    }
    assert max(errors.values()) <= LAYER, errors


def test_hermitenorm_is_hermite_scaled_to_the_other_weight():
    # Each value is the physicists' one times the double nearest sqrt(2),
    # rounded once: each of the two roundings adds at most 2^-53 to the
    # relative error of the physicists' value.
    n = 40
    (x, w), (y, v) = quorix.roots_hermitenorm(n), quorix.roots_hermite(n)
    probabilists, physicists = exact("hermite", n, True), exact("hermite", n)
    for scaled, plain, field in ((x, y, "x"), (w, v, "w")):
        for i in range(n):
            if i != n // 2 or field == "w":
                scaled_error = relative_error(scaled[i], getattr(probabilists, field)[i])
                plain_error = relative_error(plain[i], getattr(physicists, field)[i])
                assert scaled_error <= plain_error + 2**-52 * 1.01, (field, i)


# The drop-ins are the package's own rules, bit for bit (roots_jacobi's are
# the cosines of jacobi_angles', below).
SAME_RULES = [
    (
        "roots_gegenbauer",
        lambda n: quorix.roots_gegenbauer(n, 1.75),
        lambda n: quorix.roots_jacobi(n, 1.25, 1.25),
    ),
    ("roots_hermite", quorix.roots_hermite, quorix.gauss_hermite),
    ("roots_laguerre", quorix.roots_laguerre, quorix.gauss_laguerre),
    (
        "roots_genlaguerre",
        lambda n: quorix.roots_genlaguerre(n, 2.5),
        lambda n: quorix.gauss_laguerre(n, 2.5),
    ),
    (
        "roots_sh_jacobi",
        lambda n: quorix.roots_sh_jacobi(n, 2.5, 1.5),
        lambda n: quorix.gauss_jacobi(n, 1.0, 0.5, 0, 1),
    ),
]


@pytest.mark.parametrize("name, drop_in, own", SAME_RULES, ids=[r[0] for r in SAME_RULES])
@pytest.mark.parametrize("n", [1, 6, 31])
def test_drop_ins_are_the_packages_rules(name, drop_in, own, n):
    (x, w), (y, v) = drop_in(n), own(n)
    assert bits(x) == bits(y) and bits(w) == bits(v)


# alpha != beta: for alpha == beta the rule is exactly antisymmetric
# instead (x = -x of its mirror image, whose angle pi - theta is rounded).
@pytest.mark.parametrize("alpha, beta", [(0.9, -0.1), (4.0, 2.5), (-0.6, 12.0)])
def test_jacobi_nodes_are_the_cosines_of_the_angles(alpha, beta):
    x, w = quorix.roots_jacobi(45, alpha, beta)
    theta, v = quorix.jacobi_angles(45, alpha, beta)
    assert bits(x) == bits([math.cos(t) for t in theta]) and bits(w) == bits(v)


SYMMETRIC = [
    ("roots_gegenbauer", lambda n: quorix.roots_gegenbauer(n, 2.2)),
    ("roots_gegenbauer lambda 0", lambda n: quorix.roots_gegenbauer(n, 0.0)),
    ("roots_jacobi alpha == beta", lambda n: quorix.roots_jacobi(n, -0.3, -0.3)),
    ("roots_hermite", quorix.roots_hermite),
    ("roots_hermitenorm", quorix.roots_hermitenorm),
    ("gauss_jacobi on [-3, 3]", lambda n: quorix.gauss_jacobi(n, 1.5, 1.5, -3.0, 3.0)),
]


@pytest.mark.parametrize("name, rule", SYMMETRIC, ids=[s[0] for s in SYMMETRIC])
@pytest.mark.parametrize("n", [1, 2, 7, 40, 41])
def test_symmetric_weights_give_exactly_antisymmetric_rules(name, rule, n):
    x, w = rule(n)
    assert bits(x[: n // 2]) == bits(-x[::-1][: n // 2]) and bits(w) == bits(w[::-1])


# The centre of an odd symmetric rule: the midpoint of its interval,
# rounded once, as gauss_legendre's.
CENTRES = [
    ("roots_gegenbauer", lambda n: quorix.roots_gegenbauer(n, 2.2), 0.0),
    ("roots_jacobi alpha == beta", lambda n: quorix.roots_jacobi(n, -0.3, -0.3), 0.0),
    ("roots_hermite", quorix.roots_hermite, 0.0),
    ("gauss_jacobi on [-3, 3]", lambda n: quorix.gauss_jacobi(n, 1.5, 1.5, -3.0, 3.0), 0.0),
    ("gauss_jacobi on [0.1, 0.4]", lambda n: quorix.gauss_jacobi(n, 4.0, 4.0, 0.1, 0.4), (0.1 + 0.4) / 2),
]


@pytest.mark.parametrize(
    "name, rule, centre", CENTRES, ids=[c.values[0] if hasattr(c, "values") else c[0] for c in CENTRES]
)
@pytest.mark.parametrize("n", [1, 7, 41])
def test_the_centre_of_an_odd_symmetric_rule_is_the_midpoint(name, rule, centre, n):
    assert bits([rule(n)[0][n // 2]]) == bits([centre])


def test_lambda_zero_is_the_chebyshev_rule_of_the_first_kind():
    x, w, mu = quorix.roots_gegenbauer(9, 0.0, mu=True)
    y, v = quorix.roots_chebyt(9)
    assert np.max(np.abs(x - y)) <= 2**-52 and np.max(np.abs(w / v - 1)) <= LAYER
    assert abs(reference.error_in_ulps(mu, mpmath.pi)) <= 2


def exact_mass(alpha, beta, doubled):
    a, b = mpmath.mpf(alpha), mpmath.mpf(beta)
    return (2 ** (a + b + 1) if doubled else 1) * mpmath.beta(a + 1, b + 1)


# Each mu beside its exact value and the error allowed, in units of 2^-53
# relative: the nearest double (1), a few roundings of Gamma values (8), or
# EXP, the mass formed as exp of its logarithm L, which is off by up to
# 2^-53 |L| whatever forms L: a few units plus that. Every case whose Gamma
# values are doubles, also those whose Gamma values are not (large
# parameters).
EXP = None
MASSES = [
    (lambda: quorix.roots_jacobi(1, 0.9, -0.1, True), exact_mass(0.9, -0.1, True), 8),
    (lambda: quorix.roots_jacobi(1, 3.0, 7.0, True), exact_mass(3, 7, True), 8),
    (lambda: quorix.roots_jacobi(1, -0.99, 0.5, True), exact_mass(-0.99, 0.5, True), 8),
    (lambda: quorix.roots_jacobi(1, 900.0, 3.0, True), exact_mass(900, 3, True), EXP),
    (lambda: quorix.roots_jacobi(1, -0.5, 170.0, True), exact_mass(-0.5, 170, True), EXP),
    (lambda: quorix.roots_jacobi(1, 5000.0, 4000.0, True), exact_mass(5000, 4000, True), EXP),
    (lambda: quorix.roots_jacobi(1, 1e5, 99e3, True), exact_mass(1e5, 99e3, True), EXP),
    (lambda: quorix.roots_gegenbauer(1, 1000.5, True), exact_mass(1000, 1000, True), EXP),
    (lambda: quorix.roots_gegenbauer(1, 1e6, True), exact_mass(1e6 - 0.5, 1e6 - 0.5, True), EXP),
    (lambda: quorix.roots_sh_jacobi(1, 2.5, 1.5, True), exact_mass(1, 0.5, False), 8),
    (lambda: quorix.roots_sh_jacobi(1, 200.0, 100.5, True), exact_mass(99.5, 99.5, False), EXP),
    (lambda: quorix.roots_sh_jacobi(1, 305.0, 3.5, True), exact_mass(301.5, 2.5, False), EXP),
    (lambda: quorix.roots_genlaguerre(1, 0.5, True), mpmath.gamma(1.5), 8),
    (lambda: quorix.roots_genlaguerre(1, -0.9, True), mpmath.gamma(mpmath.mpf(-0.9) + 1), 8),
    # alpha + 1 rounds here (it crosses 128): Gamma of it would be 625 units off.
    (
        lambda: quorix.roots_genlaguerre(1, 127.4971747577017, True),
        mpmath.gamma(mpmath.mpf(127.4971747577017) + 1),
        8,
    ),
    (lambda: quorix.roots_genlaguerre(1, 170.5, True), mpmath.gamma(171.5), 8),
    (lambda: quorix.roots_laguerre(1, True), mpmath.mpf(1), 1),
    (lambda: quorix.roots_hermite(1, True), mpmath.sqrt(mpmath.pi), 1),
    (lambda: quorix.roots_hermitenorm(1, True), mpmath.sqrt(2 * mpmath.pi), 1),
]


@pytest.mark.parametrize("call, mass, units", MASSES)
def test_mu_is_the_mass(call, mass, units):
    mu = call()[2]
    if units is EXP:
        units = 8 + 2 * abs(float(mpmath.log(mass)))
    assert abs(mpmath.mpf(mu) - mass) <= units * 2**-53 * mass, (mu, float(mass))


@pytest.mark.parametrize(
    "call, mu",
    [
        # Gamma(171.8) is above the largest double, the weights are not.
        (lambda: quorix.roots_genlaguerre(60, 170.8, True), math.inf),
        (lambda: quorix.roots_sh_jacobi(1, 99999.0, 10000.0, True), 0.0),
    ],
)
def test_mu_beyond_the_double_range(call, mu):
    assert call()[2] == mu


@pytest.mark.parametrize(
    "rule",
    [
        lambda: quorix.roots_jacobi(60, 0.9, -0.1, True),
        lambda: quorix.roots_sh_jacobi(50, 30.0, 10.5, True),
        lambda: quorix.roots_gegenbauer(41, 7.5, True),
        lambda: quorix.roots_genlaguerre(60, 2.5, True),
        lambda: quorix.roots_hermitenorm(60, True),
    ],
)
def test_the_weights_sum_to_mu(rule):
    x, w, mu = rule()
    assert math.isclose(math.fsum(w), mu, rel_tol=1e-13)


def exact_mapped(n, alpha, beta, a, b):
    """The reference rule on [a, b] (a < b) in mpmath: for each node the
    nearer end (a or b) and its distance from it, and the weights and their
    logarithms."""
    ref = exact("jacobi", n, alpha, beta)
    a, b = mpmath.mpf(a), mpmath.mpf(b)
    h = (b - a) / 2
    scale = h ** (mpmath.mpf(alpha) + mpmath.mpf(beta) + 1)
    gaps = [(a, h * (1 + x)) if x < 0 else (b, h * (1 - x)) for x in ref.x]
    return gaps, [w * scale for w in ref.w], [lw + mpmath.log(scale) for lw in ref.log_w]


MAPPED = [(0.9, -0.1, 0.0, 1.0), (3.0, 7.0, -2.0, 5.0), (-0.5, 2.0, 1e6, 1e6 + 1e-3), (40.0, 1.5, 10.0, 14.0)]


@pytest.mark.parametrize("alpha, beta, a, b", MAPPED)
def test_gauss_jacobi_is_the_rule_mapped_and_scaled(alpha, beta, a, b):
    n = 30
    t, w = quorix.gauss_jacobi(n, alpha, beta, a, b)
    _, log_w = quorix.gauss_jacobi(n, alpha, beta, a, b, log_weights=True)
    gaps, exact_w, exact_log_w = exact_mapped(n, alpha, beta, a, b)
    exact_t = [end + gap if end == a else end - gap for end, gap in gaps]
    assert worst_relative(t, exact_t) <= LAYER
    assert worst_relative(w, exact_w) <= LAYER and worst_relative(log_w, exact_log_w, floor=1.0) <= LAYER


@pytest.mark.parametrize("alpha, beta, a, b", [m for m in MAPPED if m[3] - m[2] >= 1])
def test_gauss_jacobi_keeps_each_nodes_distance_from_its_end(alpha, beta, a, b):
    n = 30
    t, _ = quorix.gauss_jacobi(n, alpha, beta, a, b)
    gaps, _, _ = exact_mapped(n, alpha, beta, a, b)
    # Each node's distance from the nearer end is accurate to a few ulp of
    # the distance, beyond the rounding of the node itself (t formed as
    # a + h (1 + x) would lose the digits of 1 + x near a).
    for i, (ti, (end, gap)) in enumerate(zip(t, gaps, strict=True)):
        computed_gap = abs(mpmath.mpf(ti) - end)
        assert abs(computed_gap - gap) <= 8 * 2**-53 * gap + math.ulp(ti) / 2, i


def exact_integral(f, alpha, beta, a, b):
    """The integral from a to b of f(t) |b - t|^alpha |t - a|^beta (oriented)."""
    return mpmath.quad(lambda t: f(t) * abs(b - t) ** alpha * abs(t - a) ** beta, [a, b])


@pytest.mark.parametrize(
    "alpha, beta, a, b", [(0.5, 2.0, 1.0, 3.0), (0.5, 2.0, 3.0, 1.0), (-0.5, 0.25, 2.0, -1.0)]
)
def test_gauss_jacobi_integrates_from_a_to_b(alpha, beta, a, b):
    # alpha belongs to the end b, beta to a, whichever is the larger; for
    # a > b the rule integrates from a to b, so its weights are negative.
    t, w = quorix.gauss_jacobi(6, alpha, beta, a, b)
    assert (np.diff(t) > 0).all() == (a < b) and ((w > 0) == (a < b)).all()
    for f in (lambda s: s**0, lambda s: s**5, lambda s: (s - a) ** 11):
        assert math.isclose(float(w @ f(t)), float(exact_integral(f, alpha, beta, a, b)), rel_tol=1e-13)


def test_gauss_jacobi_on_an_empty_interval():
    t, w = quorix.gauss_jacobi(5, -0.9, -0.9, 2.5, 2.5)
    assert (t == 2.5).all() and bits(w) == bits(np.zeros(5))
    with pytest.raises(ValueError, match="log_weights=True needs a < b"):
        quorix.gauss_jacobi(5, 0.5, 0.5, 2.5, 2.5, log_weights=True)
    with pytest.raises(ValueError, match="log_weights=True needs a < b"):
        quorix.gauss_jacobi(5, 0.5, 0.5, 1.0, 0.0, log_weights=True)


# Rules whose plain weights leave the double range: the functions that
# raise, and the one that gives the logarithms, with its reference.
BEYOND_RANGE = [
    ("Laguerre, large alpha", lambda: quorix.roots_genlaguerre(12, 200.0), lambda: quorix.gauss_laguerre(12, 200.0), "gauss_laguerre",
     lambda lw: quorix.gauss_laguerre(12, 200.0, log_weights=lw), ("laguerre", 12, 200.0)),
    ("Jacobi, alpha >> beta", lambda: quorix.roots_jacobi(10, 1200.0, 0.5), lambda: quorix.gauss_jacobi(10, 1200.0, 0.5), "gauss_jacobi",
     lambda lw: quorix.gauss_jacobi(10, 1200.0, 0.5, log_weights=lw), ("jacobi", 10, 1200.0, 0.5)),
    ("Jacobi angles", lambda: quorix.jacobi_angles(10, 0.5, 1200.0), lambda: quorix.jacobi_angles(10, 0.5, 1200.0), "jacobi_angles",
     lambda lw: quorix.gauss_jacobi(10, 0.5, 1200.0, log_weights=lw), ("jacobi", 10, 0.5, 1200.0)),
    # From the upper end the weights are negative: -inf. The logarithms are
    # those of their sizes, the rule on [-1, 1] with the exponents swapped.
    ("Jacobi from 1 to -1", lambda: quorix.gauss_jacobi(10, 1200.0, 0.5, 1.0, -1.0), lambda: quorix.gauss_jacobi(10, 1200.0, 0.5, 3.0, -3.0), "gauss_jacobi",
     lambda lw: quorix.gauss_jacobi(10, 0.5, 1200.0, log_weights=lw), ("jacobi", 10, 0.5, 1200.0)),
]  # fmt: skip


@pytest.mark.parametrize(
    "name, drop_in, own, remedy, logs, ref", BEYOND_RANGE, ids=[r[0] for r in BEYOND_RANGE]
)
def test_weights_above_the_double_range_raise_and_have_logarithms(name, drop_in, own, remedy, logs, ref):
    for call in (drop_in, own):
        with pytest.raises(OverflowError, match=rf"quorix\.{remedy}\(\.\.\., log_weights=True\)"):
            call()
    x, log_w = logs(True)
    exact_rule = exact(*ref)
    assert np.isfinite(log_w).all() and worst_relative(log_w, exact_rule.log_w, floor=1.0) <= LAYER


def test_weights_below_the_double_range_are_zeros_and_logarithms():
    # Beta(1e4, 9e4), the A/B test that overflows in SciPy: every weight is
    # far below the smallest subnormal, the logarithms near -32500.
    x, w = quorix.roots_sh_jacobi(24, 99999.0, 10000.0)
    t, log_w = quorix.gauss_jacobi(24, 89999.0, 9999.0, 0.0, 1.0, log_weights=True)
    assert bits(x) == bits(t) and bits(w) == bits(np.zeros(24))
    _, _, exact_log_w = exact_mapped(24, 89999.0, 9999.0, 0.0, 1.0)
    assert worst_relative(log_w, exact_log_w, floor=1.0) <= LAYER


# Rules whose outer weights underflow.
UNDERFLOWING = [
    ("hermite", 500, (), lambda n: quorix.gauss_hermite(n)),
    ("laguerre", 260, (0.0,), lambda n: quorix.gauss_laguerre(n)),
    ("laguerre", 240, (2.5,), lambda n: quorix.gauss_laguerre(n, 2.5)),
]
SMALLEST_NORMAL = 2.0**-1022
HALF_SMALLEST = mpmath.mpf(2) ** -1075  # 0 as a double


@pytest.mark.parametrize(
    "family, n, parameters, rule", UNDERFLOWING, ids=[f"{r[0]}{r[2]}-{r[1]}" for r in UNDERFLOWING]
)
def test_underflowing_weights_are_zero_only_below_half_the_smallest_subnormal(family, n, parameters, rule):
    x, w = rule(n)
    zero = w == 0
    assert zero.any() and not zero.all()
    for computed, value in zip(w, exact(family, n, *parameters).w, strict=True):
        if value < HALF_SMALLEST:
            assert computed == 0.0
        else:  # a subnormal one with the same error, absolutely, as the smallest normal
            assert abs(computed - value) <= LAYER * max(value, SMALLEST_NORMAL)
    first, stop = int(np.argmax(~zero)), n - int(np.argmax(~zero[::-1]))
    assert quorix.nonzero_weights(family, n, *parameters) == slice(first, stop)


# The weights of a rule of each family, beside its parameters.
WEIGHTS = [
    ("legendre", (), lambda n: quorix.roots_legendre(n)[1]),
    ("chebyshev_first", (), lambda n: quorix.roots_chebyt(n)[1]),
    ("jacobi", (0.5, 0.5), lambda n: quorix.roots_jacobi(n, 0.5, 0.5)[1]),
    ("jacobi", (300.0, 0.5), lambda n: quorix.roots_jacobi(n, 300.0, 0.5)[1]),
    ("hermite", (), lambda n: quorix.gauss_hermite(n)[1]),
    ("laguerre", (3.5,), lambda n: quorix.gauss_laguerre(n, 3.5)[1]),
]


@pytest.mark.parametrize("family, parameters, weights", WEIGHTS, ids=[f"{r[0]}{r[1]}" for r in WEIGHTS])
@pytest.mark.parametrize("n", [1, 20, 700])
def test_nonzero_weights_are_the_elements_with_plain_weights(family, parameters, weights, n):
    w = weights(n)
    representable = np.flatnonzero((w != 0) & np.isfinite(w))
    assert quorix.nonzero_weights(family, n, *parameters) == slice(
        int(representable[0]), int(representable[-1]) + 1
    )
