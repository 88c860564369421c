"""The high-precision reference of the classical Gauss rules (tools/quadgen) itself.

Every later accuracy figure of the Jacobi, Hermite and Laguerre rules is
measured against it, so it is checked here against what is known without
it: closed forms (the four Chebyshev kinds, small rules by hand), the
moments of the weight functions, FLINT/Arb's Legendre zeros, itself at a
higher precision for large parameters, and its index check against a node
of the wrong index.
"""

import math
from fractions import Fraction

import mpmath
import pytest
from mpmath import mpf

import arb_reference
import reference

BITS = 200
# What agreement at BITS bits means: the rounding of the recurrence moves a
# node by some 2^-190 of the spread of the nodes, which is more relative to
# a small weight such as (1 - x_k) near x = 1; closed forms are evaluated at
# BITS + 40 bits.
RELATIVE = mpf(2) ** -170


def relative_error(got, exact, scale=None):
    """|got - exact| relative to exact, or to scale if given (nodes near 0)."""
    if scale is None:
        scale = abs(exact)
    return abs(got - exact) / scale if scale else abs(got)


def assert_close(got, exact, what, scale=None):
    with mpmath.workprec(BITS + 40):
        worst = max(relative_error(g, e, scale) for g, e in zip(got, exact, strict=True))
    assert worst < RELATIVE, f"{what}: relative error {mpmath.nstr(worst, 3)}"


# The Chebyshev kinds as Jacobi parameters, with the angles and weights of
# node k = 1..n counted from x = +1 (e.g. Gautschi, Orthogonal Polynomials:
# Computation and Approximation, section 1.4): first kind (1 - x^2)^(-1/2),
# second (1 - x^2)^(1/2), third ((1 + x)/(1 - x))^(1/2), fourth
# ((1 - x)/(1 + x))^(1/2).
CHEBYSHEV = {
    "first": (-0.5, -0.5, lambda n, k: (2 * k - 1) * mpmath.pi / (2 * n), lambda n, t: mpmath.pi / n),
    "second": (
        0.5,
        0.5,
        lambda n, k: k * mpmath.pi / (n + 1),
        lambda n, t: mpmath.pi / (n + 1) * mpmath.sin(t) ** 2,
    ),
    "third": (
        -0.5,
        0.5,
        lambda n, k: (2 * k - 1) * mpmath.pi / (2 * n + 1),
        lambda n, t: 2 * mpmath.pi / (2 * n + 1) * (1 + mpmath.cos(t)),
    ),
    "fourth": (
        0.5,
        -0.5,
        lambda n, k: 2 * k * mpmath.pi / (2 * n + 1),
        lambda n, t: 2 * mpmath.pi / (2 * n + 1) * (1 - mpmath.cos(t)),
    ),
}


@pytest.mark.parametrize("n", [1, 2, 7, 64])
@pytest.mark.parametrize("kind", CHEBYSHEV)
def test_chebyshev_rules_are_their_closed_forms(kind, n):
    alpha, beta, angle, weight = CHEBYSHEV[kind]
    rule = reference.jacobi(n, alpha, beta, bits=BITS)
    with mpmath.workprec(BITS + 40):
        # Ascending x: element i is node k = n - i.
        thetas = [angle(n, n - i) for i in range(n)]
        assert_close(rule.theta, thetas, f"Chebyshev {kind}, n = {n}: angles")
        # cos of the closed form's angle pi/2 is not exactly the rule's centre 0.
        assert_close(rule.x, [mpmath.cos(t) for t in thetas], f"Chebyshev {kind}, n = {n}: nodes", scale=1)
        assert_close(rule.w, [weight(n, t) for t in thetas], f"Chebyshev {kind}, n = {n}: weights")


def by_hand():
    """(name, rule, nodes ascending, weights): rules of one to three nodes worked out by hand."""
    sqrt, pi, gamma = mpmath.sqrt, mpmath.pi, mpmath.gamma
    a, b = mpf(0.9), mpf(-0.1)  # the exact doubles the reference takes
    jacobi_mass = 2 ** (a + b + 1) * mpmath.beta(a + 1, b + 1)
    root = sqrt(mpf(5) / 2)
    return [
        # One node: the mean (b - a)/(a + b + 2) of the weight, carrying all its mass.
        (
            "Jacobi (0.9, -0.1), n = 1",
            lambda: reference.jacobi(1, 0.9, -0.1),
            [(b - a) / (a + b + 2)],
            [jacobi_mass],
        ),
        ("Legendre n = 2", lambda: reference.legendre(2), [-1 / sqrt(3), 1 / sqrt(3)], [1, 1]),
        (
            "Legendre n = 3",
            lambda: reference.legendre(3),
            [-sqrt(mpf(3) / 5), 0, sqrt(mpf(3) / 5)],
            [mpf(5) / 9, mpf(8) / 9, mpf(5) / 9],
        ),
        # P_2^(1,1) is a multiple of 5x^2 - 1, and the weights carry the mass 4/3.
        (
            "Jacobi (1, 1), n = 2",
            lambda: reference.jacobi(2, 1, 1),
            [-1 / sqrt(5), 1 / sqrt(5)],
            [mpf(2) / 3] * 2,
        ),
        ("Hermite n = 2", lambda: reference.hermite(2), [-1 / sqrt(2), 1 / sqrt(2)], [sqrt(pi) / 2] * 2),
        (
            "Hermite n = 3",
            lambda: reference.hermite(3),
            [-sqrt(mpf(3) / 2), 0, sqrt(mpf(3) / 2)],
            [sqrt(pi) / 6, 2 * sqrt(pi) / 3, sqrt(pi) / 6],
        ),
        (
            "probabilists' Hermite n = 3",
            lambda: reference.hermite(3, probabilists=True),
            [-sqrt(3), 0, sqrt(3)],
            [sqrt(2 * pi) / 6, 2 * sqrt(2 * pi) / 3, sqrt(2 * pi) / 6],
        ),
        ("Laguerre alpha = 2.5, n = 1", lambda: reference.laguerre(1, 2.5), [mpf(3.5)], [gamma(mpf(3.5))]),
        (
            "Laguerre n = 2",
            lambda: reference.laguerre(2),
            [2 - sqrt(2), 2 + sqrt(2)],
            [(2 + sqrt(2)) / 4, (2 - sqrt(2)) / 4],
        ),
        # L_2^(1/2) is a multiple of x^2 - 5x + 15/4: x = 5/2 -+ sqrt(5/2), and
        # the weights follow from the moments Gamma(3/2) and Gamma(5/2).
        (
            "Laguerre alpha = 1/2, n = 2",
            lambda: reference.laguerre(2, 0.5),
            [mpf(5) / 2 - root, mpf(5) / 2 + root],
            [
                (gamma(mpf(5) / 2) - (mpf(5) / 2 + root) * gamma(mpf(3) / 2)) / (-2 * root),
                (gamma(mpf(5) / 2) - (mpf(5) / 2 - root) * gamma(mpf(3) / 2)) / (2 * root),
            ],
        ),
    ]


with mpmath.workprec(BITS + 40):
    BY_HAND = by_hand()


@pytest.mark.parametrize(("name", "make", "nodes", "weights"), BY_HAND, ids=[case[0] for case in BY_HAND])
def test_small_rules_are_the_ones_worked_out_by_hand(name, make, nodes, weights):
    rule = make()
    with mpmath.workprec(BITS + 40):
        assert_close(rule.x, nodes, f"{name}: nodes")
        assert_close(rule.w, weights, f"{name}: weights")


def jacobi_moment(alpha, beta, k):
    """The integral of (1 + x)^k (1 - x)^alpha (1 + x)^beta over (-1, 1)."""
    return 2 ** (alpha + beta + k + 1) * mpmath.beta(alpha + 1, beta + k + 1)


# (name, rule, f, its integral against the weight function as a function of
# k): the n-point rule integrates f_k exactly for k = 0..2n - 1.
MOMENTS = [
    (
        "Jacobi (0.9, -0.1)",
        lambda n: reference.jacobi(n, 0.9, -0.1),
        lambda x, k: (1 + x) ** k,
        lambda k: jacobi_moment(mpf(0.9), mpf(-0.1), k),
    ),
    (
        "Jacobi (-0.75, 3)",
        lambda n: reference.jacobi(n, -0.75, 3),
        lambda x, k: (1 + x) ** k,
        lambda k: jacobi_moment(mpf(-0.75), mpf(3), k),
    ),
    (
        "Gegenbauer lambda = 2",
        lambda n: reference.gegenbauer(n, 2),
        lambda x, k: (1 + x) ** k,
        lambda k: jacobi_moment(mpf(1.5), mpf(1.5), k),
    ),
    (
        "Hermite",
        lambda n: reference.hermite(n),
        lambda x, k: x**k,
        lambda k: 0 if k % 2 else mpmath.gamma((k + 1) / mpf(2)),
    ),
    (
        "probabilists' Hermite",
        lambda n: reference.hermite(n, probabilists=True),
        lambda x, k: x**k,
        lambda k: 0 if k % 2 else mpmath.sqrt(2 * mpmath.pi) * mpmath.fac2(k - 1),
    ),
    (
        "Laguerre alpha = -0.5",
        lambda n: reference.laguerre(n, -0.5),
        lambda x, k: x**k,
        lambda k: mpmath.gamma(k + mpf(0.5)),
    ),
    (
        "Laguerre alpha = 40",
        lambda n: reference.laguerre(n, 40),
        lambda x, k: x**k,
        lambda k: mpmath.gamma(k + 41),
    ),
]


@pytest.mark.parametrize("n", [4, 11])
@pytest.mark.parametrize(("name", "make", "f", "moment"), MOMENTS, ids=[case[0] for case in MOMENTS])
def test_rules_integrate_polynomials_up_to_degree_2n_minus_1(name, make, f, moment, n):
    rule = make(n)
    with mpmath.workprec(BITS + 40):
        for k in range(2 * n):
            got = mpmath.fsum(w * f(x, k) for x, w in zip(rule.x, rule.w, strict=True))
            # The terms have one sign, so the sum's rounding is relative; the
            # odd moments of a symmetric rule cancel to exactly 0.
            assert relative_error(got, moment(k)) < RELATIVE, f"{name}, n = {n}, degree {k}"


def log_mass(family, parameters):
    """The logarithm of the weight function's integral, computed here with mpmath."""
    loggamma = mpmath.loggamma
    if family == "jacobi":
        a, b = (mpf(p) for p in parameters)
        return (a + b + 1) * mpmath.log(2) + loggamma(a + 1) + loggamma(b + 1) - loggamma(a + b + 2)
    if family == "laguerre":
        return loggamma(mpf(parameters[0]) + 1)
    return mpmath.log(mpmath.sqrt(mpmath.pi if family == "hermite" else 2 * mpmath.pi))


# Large parameters and moderately large orders: weights far outside the
# double range (a mass of about 10^30096 for Jacobi (10^5, 1/2), end weights
# below 10^-160 for Jacobi (10^4, 10^4)), nodes crowded near one end.
LARGE = [
    ("jacobi", (10**4, 10**4), 200),
    ("jacobi", (99999, 10000), 24),  # Beta(10^4, 9 10^4) of an A/B test, shifted to (-1, 1)
    ("jacobi", (10**5, 0.5), 100),
    ("jacobi", (-0.999, 250.0), 300),
    ("laguerre", (1000,), 300),
    ("laguerre", (-0.5,), 600),
    ("hermite", (), 600),
    ("hermite_probabilists", (), 301),
]


def make_rule(family, parameters, n, bits=BITS):
    if family == "hermite_probabilists":
        return reference.hermite(n, probabilists=True, bits=bits)
    return getattr(reference, family)(n, *parameters, bits=bits)


@pytest.mark.parametrize(("family", "parameters", "n"), LARGE)
def test_weights_sum_to_the_mass_and_log_weights_are_their_logarithms(family, parameters, n):
    rule = make_rule(family, parameters, n)
    with mpmath.workprec(BITS + 40):
        log_total = mpmath.log(mpmath.fsum(rule.w))
        assert abs(log_total - log_mass(family, parameters)) < RELATIVE
        assert max(abs(lw - mpmath.log(w)) for w, lw in zip(rule.w, rule.log_w, strict=True)) < RELATIVE
    assert all(math.isfinite(v) for v in rule.doubles("log_w"))


@pytest.mark.parametrize(("family", "parameters", "n"), LARGE[::2])
def test_a_higher_precision_changes_nothing_at_the_working_precision(family, parameters, n):
    # The recurrence loses some bits to rounding near the zeros; 100 more
    # bits must confirm every node and log weight to RELATIVE of the scale.
    low, high = make_rule(family, parameters, n), make_rule(family, parameters, n, bits=BITS + 100)
    with mpmath.workprec(BITS + 100):
        scale = max(abs(x) for x in high.x)
        assert max(abs(a - b) for a, b in zip(low.x, high.x, strict=True)) < RELATIVE * scale
        assert max(abs(a - b) for a, b in zip(low.log_w, high.log_w, strict=True)) < RELATIVE


@pytest.mark.parametrize("n", [2, 45, 100, 301])
def test_legendre_rules_match_flint_arb(n):
    rule = reference.legendre(n)
    tolerance = Fraction(1, 2**170)
    for i in range(n):
        # FLINT/Arb's values to 80 digits; element i of the ascending rule is its node n - i.
        x, w = arb_reference.exact_rule_element(n, i)
        assert abs(reference.exact_fraction(rule.x[i]) - x) < tolerance, (n, i)
        assert abs(reference.exact_fraction(rule.w[i]) / w - 1) < tolerance, (n, i)


# Recurrences and orders in which the node of one index is polished and
# then claimed as a neighbour's.
WRONG_INDEX = [
    ("Jacobi (0.5, 1.5)", reference.recurrence.jacobi(12, 0.5, 1.5), 12),
    ("Laguerre alpha = 3", reference.recurrence.laguerre(9, 3), 9),
    ("Hermite", reference.recurrence.hermite(10), 10),
]


@pytest.mark.parametrize(("name", "recurrence", "n"), WRONG_INDEX, ids=[case[0] for case in WRONG_INDEX])
def test_the_index_check_refuses_the_zero_of_another_index(name, recurrence, n):
    gauss = reference.gauss
    poly = gauss.orthonormal(recurrence, n, BITS)
    k = n // 2 + 1
    start = gauss.starts(recurrence, n)[k - 1]
    gauss.polish(poly, start, k, n)
    for claimed in (k - 1, k + 1):
        with pytest.raises(
            reference.GeneratorError, match=f"is number {k} of {n} from the left, not {claimed}"
        ):
            gauss.polish(poly, start, claimed, n)
