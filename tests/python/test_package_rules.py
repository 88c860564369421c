"""The rules of the package quorix against SciPy and against Arb:
roots_legendre, roots_sh_legendre, gauss_legendre, legendre_angles and
barycentric_weights."""

import math
from fractions import Fraction

import numpy as np
import pytest
import scipy.integrate
import scipy.interpolate
import scipy.special
from scipy_orders import ORDERS

import low_level
import quorix
from arb_reference import exact_rule_element, ulps
from quorix import _ext

SCIPY_PEERS = [
    (quorix.roots_legendre, scipy.special.roots_legendre),
    (quorix.roots_sh_legendre, scipy.special.roots_sh_legendre),
    (
        lambda n: quorix.fixed_quad(np.cos, 0.0, 1.0, n=n),
        lambda n: scipy.integrate.fixed_quad(np.cos, 0.0, 1.0, n=n),
    ),
]
PEER_IDS = ["roots_legendre", "roots_sh_legendre", "fixed_quad"]


@pytest.mark.parametrize("n", [1, 2, 5, 100, 101, 1000, 10**6 + 1])
@pytest.mark.parametrize(
    "rule, module_rule",
    [
        (quorix.roots_legendre, _ext.roots_legendre_correctly_rounded),
        (lambda n: quorix.roots_legendre(n, correctly_rounded=False), low_level.roots_legendre),
        (_ext.roots_legendre, low_level.roots_legendre),
    ],
    ids=["correctly-rounded", "fast", "quorix._ext"],
)
def test_roots_legendre_is_the_module_rule(n, rule, module_rule):
    x, w = rule(n)
    module_x, module_w = module_rule(n)
    assert x.tobytes() == module_x.tobytes() and w.tobytes() == module_w.tobytes()


def test_the_package_rule_hands_its_arrays_over_without_a_copy():
    x, w = _ext.roots_legendre(5)
    assert type(x.base).__name__ == "PyCapsule" and x.base is w.base
    assert not x.flags.owndata and not w.flags.owndata


@pytest.mark.parametrize("ours, theirs", SCIPY_PEERS[:2], ids=PEER_IDS[:2])
@pytest.mark.parametrize("mu", [False, True])
def test_same_shape_of_result_as_scipy(ours, theirs, mu):
    mine, scipys = ours(40, mu=mu), theirs(40, mu=mu)
    assert len(mine) == len(scipys)
    for a, b in zip(mine[:2], scipys[:2], strict=True):
        assert type(a) is np.ndarray and a.dtype == b.dtype and a.shape == b.shape
        # Loosely: SciPy's weights are off by up to 4e-13 at this order
        # (the accuracy of ours is measured against Arb below).
        np.testing.assert_allclose(a, b, rtol=1e-11, atol=1e-16)
    if mu:
        assert type(mine[2]) is type(scipys[2]) and mine[2] == scipys[2]


@pytest.mark.parametrize("ours, theirs", SCIPY_PEERS, ids=PEER_IDS)
@pytest.mark.parametrize("n", ORDERS, ids=[f"{type(n).__name__}:{n!r}" for n in ORDERS])
def test_orders_meet_what_they_meet_in_scipy(ours, theirs, n):
    try:
        expected = theirs(n)
    except Exception as error:  # the type is what is compared
        with pytest.raises(Exception) as raised:  # noqa: B017
            ours(n)
        assert type(raised.value) is type(error)
    else:
        got = ours(n)
        assert len(got) == len(expected)
        assert np.shape(got[0]) == np.shape(expected[0])


# Elements worth checking: the ends and their neighbours, and the middle.
def checked_elements(n):
    return sorted({0, 1, 2, n // 2 - 1, n // 2, n // 2 + 1, n - 3, n - 2, n - 1} & set(range(n)))


EPS = Fraction(2) ** -52


@pytest.mark.parametrize("n", [3, 8, 101, 1000, 10_000])
@pytest.mark.parametrize(
    "a, b",
    [(0.0, 1.0), (-1.0, 1.0), (2.0, 5.0), (-3.0, 0.0), (1.0, -2.0), (0.0, 1e-300), (-1e308, 1e308)],
)
def test_nodes_and_weights_on_any_interval_against_arb(n, a, b):
    """Each node checked is the exact node on [a, b] to within the rounding
    of the node itself and a few ulp of its distance d from the nearer end:
    a node near an end at 0 is accurate to a few ulp of itself, where a rule
    mapped from x keeps only ulp(1) absolute accuracy."""
    t, v = quorix.roots_sh_legendre(n) if (a, b) == (0.0, 1.0) else quorix.gauss_legendre(n, a, b)
    half = Fraction(b) / 2 - Fraction(a) / 2
    for i in checked_elements(n):
        x, w = exact_rule_element(n, i)
        exact_t = Fraction(a) + half * (1 + x)
        d = min(abs(exact_t - Fraction(a)), abs(exact_t - Fraction(b)))
        error = abs(Fraction(float(t[i])) - exact_t)
        assert error <= Fraction(math.ulp(float(exact_t))) + 4 * EPS * d, (i, t[i], float(error / d))
        assert ulps(float(v[i]), half * w) <= 8, (i, v[i])


@pytest.mark.parametrize("a, b", [(0.0, 1.0), (2.0, 5.0), (5.0, 2.0), (-7.5, -7.25)])
def test_order_and_sum_of_weights_on_an_interval(a, b):
    t, w = quorix.gauss_legendre(1001, a, b)
    steps = np.diff(t)
    assert np.all(steps > 0) if a < b else np.all(steps < 0)
    assert math.isclose(math.fsum(w), b - a, rel_tol=1e-14)
    assert a < t[0] < b or b < t[0] < a


def test_shifted_rule_keeps_the_nearest_node_to_zero():
    """Where (1 + x)/2 has lost the digits of the smallest node, the shifted
    rule has them: measured against Arb at n = 10^4."""
    n = 10_000
    x, _ = exact_rule_element(n, 0)
    exact = (1 + x) / 2
    assert ulps(float(quorix.roots_sh_legendre(n)[0][0]), exact) <= 4
    from_x = (low_level.roots_legendre(n)[0][0] + 1) / 2
    assert ulps(float(from_x), exact) > 1e4


@pytest.mark.parametrize("n", [1, 2, 5, 100, 101, 1000, 12_345])
def test_angles_give_the_nodes_bit_for_bit(n):
    theta, w = quorix.legendre_angles(n, correctly_rounded=False)
    x, module_w = low_level.roots_legendre(n)
    assert [math.cos(t) for t in theta] == x.tolist()
    assert w.tobytes() == module_w.tobytes()
    assert np.all(np.diff(theta) < 0) and 0 < theta[-1] and theta[0] < math.pi
    # The correctly rounded default: the angles of that rule, its weights.
    theta, w = quorix.legendre_angles(n)
    assert theta.tobytes() == _ext.legendre_angles_correctly_rounded(n)[0].tobytes()
    assert w.tobytes() == quorix.roots_legendre(n)[1].tobytes()


def exact_barycentric_weights(n):
    """1 / prod_{k != j} (x_j - x_k) of the exact nodes, scaled to max 1."""
    x = [exact_rule_element(n, i)[0] for i in range(n)]
    v = [1 / math.prod((x[j] - x[k] for k in range(n) if k != j), start=Fraction(1)) for j in range(n)]
    largest = max(abs(a) for a in v)
    return [a / largest for a in v]


@pytest.mark.parametrize("n", [1, 2, 3, 10, 40])
def test_barycentric_weights_against_arb(n):
    v = quorix.barycentric_weights(n)
    assert all(ulps(float(a), e) <= 8 for a, e in zip(v, exact_barycentric_weights(n), strict=True))


def test_barycentric_weights_against_scipy():
    x, _ = quorix.roots_legendre(300)
    scipys = scipy.interpolate.BarycentricInterpolator(x).wi
    np.testing.assert_allclose(quorix.barycentric_weights(300), scipys / np.max(np.abs(scipys)), rtol=1e-12)


def test_barycentric_interpolation_at_ten_thousand_nodes():
    """A smooth function at 10^4 Legendre points, to near rounding level."""

    def f(t):
        return np.exp(t) * np.sin(5 * t) + 1 / (1 + 25 * t * t)

    n = 10_000
    x, _ = quorix.roots_legendre(n)
    interpolant = scipy.interpolate.BarycentricInterpolator(x, f(x), wi=quorix.barycentric_weights(n))
    t = np.random.default_rng(7).uniform(-1, 1, 2000)
    error = np.max(np.abs(interpolant(t) - f(t)))
    assert error < 1e-13 * np.max(np.abs(f(x)))
