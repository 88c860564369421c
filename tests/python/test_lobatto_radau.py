"""quorix.gauss_lobatto, gauss_radau, LobattoPair and RadauPair: rules on any
interval with the ends where they belong, exact integration of polynomials
up to the rules' degrees, the mirror image of Radau, and nodes near an end
as accurate as their angles."""

import math
from fractions import Fraction

import mpmath
import numpy as np
import pytest

import quorix


def exact_integral(coefficients: list[int], a: float, b: float) -> float:
    """The integral over [a, b] of sum c_i t^i, exactly, then rounded."""
    fa, fb = Fraction(a), Fraction(b)
    return float(
        sum(Fraction(c, i + 1) * (fb ** (i + 1) - fa ** (i + 1)) for i, c in enumerate(coefficients))
    )


RULES = [
    pytest.param(lambda n, a, b: quorix.gauss_lobatto(n, a, b), 2, lambda n: 2 * n - 3, id="lobatto"),
    pytest.param(lambda n, a, b: quorix.gauss_radau(n, a, b), 1, lambda n: 2 * n - 2, id="radau-left"),
    pytest.param(
        lambda n, a, b: quorix.gauss_radau(n, a, b, fixed="right"), 1, lambda n: 2 * n - 2, id="radau-right"
    ),
]


@pytest.mark.parametrize("rule, smallest, degree", RULES)
@pytest.mark.parametrize("n", [0, 1, 7, 100, 101, 1000])
@pytest.mark.parametrize("a, b", [(-1.0, 1.0), (0.0, 1.0), (0.75, -0.25)])
def test_polynomials_up_to_the_degree_are_exact(rule, smallest, degree, n, a, b):
    n += smallest
    x, w = rule(n, a, b)
    assert x.dtype == w.dtype == np.float64 and x.shape == w.shape == (n,)
    # Positive integer coefficients of a polynomial of the rule's degree, so
    # that its terms do not cancel on the interval.
    rng = np.random.default_rng(n)
    coefficients = [int(c) for c in rng.integers(1, 5, size=degree(n) + 1)]
    got = float(np.dot(w, np.polynomial.polynomial.polyval(x, coefficients)))
    assert got == pytest.approx(exact_integral(coefficients, a, b), rel=4e-15 * n)


@pytest.mark.parametrize("a, b", [(-1.0, 1.0), (0.0, 3.0), (2.5, -0.5)])
def test_ends_are_nodes_exactly(a, b):
    x, _ = quorix.gauss_lobatto(9, a, b)
    assert (x[0], x[-1]) == (a, b)
    assert x[0] == a and np.all(np.diff(x) * (b - a) > 0)
    x, _ = quorix.gauss_radau(9, a, b)
    assert x[0] == a and x[-1] != b
    x, _ = quorix.gauss_radau(9, a, b, fixed="right")
    assert x[-1] == b and x[0] != a


@pytest.mark.parametrize("n", [1, 2, 50, 101, 4096])
def test_radau_right_is_the_mirror_image(n):
    x_left, w_left = quorix.gauss_radau(n)
    x_right, w_right = quorix.gauss_radau(n, fixed="right")
    np.testing.assert_array_equal(x_right, -x_left[::-1])
    np.testing.assert_array_equal(w_right, w_left[::-1])


@pytest.mark.parametrize(
    "pair, rule", [(quorix.LobattoPair, quorix.gauss_lobatto), (quorix.RadauPair, quorix.gauss_radau)]
)
@pytest.mark.parametrize("n", [2, 5, 100, 333])
def test_single_nodes_are_those_of_the_rule(pair, rule, n):
    x, w = rule(n)
    for k in range(1, n + 1):
        node = pair(n, k)
        assert isinstance(node, quorix.QuadPair)
        assert node.weight == w[n - k]
        assert node.x() == pytest.approx(x[n - k], abs=4e-16)


# Near an end of [0, 1] a node is its distance from that end, known to full
# relative accuracy from its angle theta from the end: sin^2(theta/2). A
# node formed from x = cos(theta) would keep it only to about 1e-16
# absolute, some 1e-6 relative for the first nodes of order 10^6. The
# first nodes inside the left end: Lobatto's x[1] is the mirror image of
# node 2 from +1, Radau's x[0] with the right end fixed that of free node 1.
@pytest.mark.parametrize(
    "rule, pair, i",
    [
        (quorix.gauss_lobatto, quorix.LobattoPair(10**6, 2), 1),
        (lambda n, a, b: quorix.gauss_radau(n, a, b, fixed="right"), quorix.RadauPair(10**6, 1), 0),
    ],
    ids=["lobatto", "radau-right"],
)
def test_nodes_near_an_end_keep_their_distance_from_it(rule, pair, i):
    x, _ = rule(10**6, 0.0, 1.0)
    exact = mpmath.sin(mpmath.mpf(pair.theta) / 2) ** 2
    assert x[i] == pytest.approx(float(exact), rel=2e-16)


def test_rules_are_the_core_rules_on_the_default_interval():
    x, w = quorix.gauss_lobatto(7)
    assert math.fsum(w) == pytest.approx(2.0, rel=1e-15)
    outer, inner = (
        math.sqrt(5 / 11 + 2 / 11 * math.sqrt(5 / 3)),
        math.sqrt(5 / 11 - 2 / 11 * math.sqrt(5 / 3)),
    )
    np.testing.assert_allclose(x, [-1.0, -outer, -inner, 0.0, inner, outer, 1.0], rtol=1e-15, atol=3e-16)
    x, w = quorix.gauss_radau(3)
    np.testing.assert_allclose(x, [-1.0, (1 - math.sqrt(6)) / 5, (1 + math.sqrt(6)) / 5], rtol=1e-15)
    np.testing.assert_allclose(w, [2 / 9, (16 + math.sqrt(6)) / 18, (16 - math.sqrt(6)) / 18], rtol=1e-15)
