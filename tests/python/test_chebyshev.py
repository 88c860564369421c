"""The Gauss–Chebyshev drop-ins against SciPy (shapes, mu, the orders each
takes or refuses), their values against mpmath (correctly rounded on
[-1, 1]; the scaled and shifted rules from those), and the library's four
kinds against Golub–Welsch in mpmath, which tells the third kind from the
fourth."""

import math

import mpmath
import numpy as np
import pytest
import scipy.special
from scipy_orders import ORDERS

import quorix
from quorix import _ext

DROP_INS = [
    "roots_chebyt",
    "roots_chebyu",
    "roots_chebyc",
    "roots_chebys",
    "roots_sh_chebyt",
    "roots_sh_chebyu",
]


@pytest.mark.parametrize("name", DROP_INS)
@pytest.mark.parametrize("mu", [False, True])
@pytest.mark.parametrize("n", [1, 2, 7, 40, 1001])
def test_same_result_as_scipy(name, mu, n):
    mine, scipys = getattr(quorix, name)(n, mu=mu), getattr(scipy.special, name)(n, mu=mu)
    assert len(mine) == len(scipys)
    for a, b in zip(mine[:2], scipys[:2], strict=True):
        assert type(a) is np.ndarray and a.dtype == b.dtype and a.shape == b.shape
        np.testing.assert_allclose(a, b, rtol=1e-13, atol=4e-16)
    if mu:
        assert type(mine[2]) is type(scipys[2])
        # SciPy's B(3/2, 3/2) for the shifted second kind is an ulp below
        # pi/8; ours is the nearest double.
        assert mine[2] == (math.pi / 8 if name == "roots_sh_chebyu" else scipys[2])
        assert math.isclose(mine[2], scipys[2], rel_tol=2**-52)


@pytest.mark.parametrize("name", DROP_INS)
@pytest.mark.parametrize("n", ORDERS, ids=[f"{type(n).__name__}:{n!r}" for n in ORDERS])
def test_orders_meet_what_they_meet_in_scipy(name, n):
    try:
        expected = getattr(scipy.special, name)(n)
    except Exception as error:  # the type is what is compared
        with pytest.raises(Exception) as raised:  # noqa: B017
            getattr(quorix, name)(n)
        assert type(raised.value) is type(error)
    else:
        got = getattr(quorix, name)(n)
        assert len(got) == len(expected)
        assert np.shape(got[0]) == np.shape(expected[0])


def test_orders_beyond_memory_raise_memory_error():
    with pytest.raises(MemoryError):
        quorix.roots_chebyt(2**53)


mpmath.mp.dps = 40


def exact_rule(name, n):
    """Nodes (ascending) and weights on [-1, 1] of the first or second kind, in mpmath."""
    pi = mpmath.pi
    if name == "roots_chebyt":
        angles = [(2 * k - 1) * pi / (2 * n) for k in range(n, 0, -1)]
        return [mpmath.cos(t) for t in angles], [pi / n] * n
    angles = [k * pi / (n + 1) for k in range(n, 0, -1)]
    return [mpmath.cos(t) for t in angles], [pi / (n + 1) * mpmath.sin(t) ** 2 for t in angles]


# On [-1, 1] each value is the nearest double; on [-2, 2] exactly twice it;
# on [0, 1] the nodes are (x + 1)/2 rounded once and the second kind's
# weights a quarter, exactly.
SCALED = [
    ("roots_chebyt", "roots_chebyt", lambda x: x, lambda w: w),
    ("roots_chebyu", "roots_chebyu", lambda x: x, lambda w: w),
    ("roots_chebyc", "roots_chebyt", lambda x: 2 * x, lambda w: 2 * w),
    ("roots_chebys", "roots_chebyu", lambda x: 2 * x, lambda w: 2 * w),
    ("roots_sh_chebyt", "roots_chebyt", lambda x: (x + 1) / 2, lambda w: w),
    ("roots_sh_chebyu", "roots_chebyu", lambda x: (x + 1) / 2, lambda w: w / 4),
]


@pytest.mark.parametrize("name, base, node, weight", SCALED, ids=[s[0] for s in SCALED])
@pytest.mark.parametrize("n", [1, 2, 3, 8, 101, 1000])
def test_values_are_the_rounded_exact_ones(name, base, node, weight, n):
    x, w = getattr(quorix, name)(n)
    exact_x, exact_w = exact_rule(base, n)
    nearest_x = np.array([float(v) for v in exact_x])
    nearest_w = np.array([float(v) for v in exact_w])
    if n % 2 == 1:
        nearest_x[n // 2] = 0.0  # the centre, exactly (mpmath's cosine leaves a trace)
    assert node(nearest_x).tobytes() == x.tobytes()
    assert weight(nearest_w).tobytes() == w.tobytes()


def golub_welsch(family, n):
    """Nodes (ascending) and weights of the kind from its Jacobi matrix:
    diagonal 0 but for the third kind's +1/2 and the fourth's -1/2 in the
    first entry; off-diagonal 1/2, the first kind's first one 1/sqrt(2);
    the weights the squared first components times the total mass."""
    first = {"chebyshev_first": 0, "chebyshev_second": 0, "chebyshev_third": 0.5, "chebyshev_fourth": -0.5}[
        family
    ]
    mass = mpmath.pi / 2 if family == "chebyshev_second" else mpmath.pi
    j = mpmath.zeros(n)
    j[0, 0] = first
    for i in range(n - 1):
        off = mpmath.sqrt(0.5) if family == "chebyshev_first" and i == 0 else mpmath.mpf(0.5)
        j[i, i + 1] = j[i + 1, i] = off
    values, vectors = mpmath.eigsy(j)
    pairs = sorted((values[i], mass * vectors[0, i] ** 2) for i in range(n))
    return [float(x) for x, _ in pairs], [float(w) for _, w in pairs]


@pytest.mark.parametrize(
    "family", ["chebyshev_first", "chebyshev_second", "chebyshev_third", "chebyshev_fourth"]
)
@pytest.mark.parametrize("n", [1, 2, 5, 12])
def test_every_kind_is_the_golub_welsch_rule_of_its_weight(family, n):
    x, w = _ext.family_rule(_ext.FAMILIES[family], n)
    expected_x, expected_w = golub_welsch(family, n)
    np.testing.assert_allclose(x, expected_x, rtol=0, atol=2e-16)
    np.testing.assert_allclose(w, expected_w, rtol=2e-16 * 4, atol=0)
    # The third kind's weight ((1 + x)/(1 - x))^(1/2) leans towards +1.
    if family == "chebyshev_third" and n > 1:
        assert w[-1] > w[0]
    assert math.isclose(
        float(np.sum(w)), math.pi / 2 if family == "chebyshev_second" else math.pi, rel_tol=1e-15
    )
