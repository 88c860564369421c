"""quorix.fixed_quad against scipy.integrate.fixed_quad and exact integrals."""

import math
from fractions import Fraction

import numpy as np
import pytest
import scipy.integrate
from integrands import CASES

import quorix


@pytest.mark.parametrize("func, a, b, args, n", CASES)
def test_same_values_and_shapes_as_scipy(func, a, b, args, n):
    value, none = quorix.fixed_quad(func, a, b, args=args, n=n)
    scipys, _ = scipy.integrate.fixed_quad(func, a, b, args=args, n=n)
    assert none is None
    assert type(value) is type(scipys) and np.shape(value) == np.shape(scipys)
    assert np.asarray(value).dtype == np.asarray(scipys).dtype
    np.testing.assert_allclose(value, scipys, rtol=1e-14, atol=1e-15)


@pytest.mark.parametrize("n", [1, 2, 7, 30])
def test_exact_for_degree_two_n_minus_one(n):
    # x^(2n-1) + x^(2n-2) on [1/4, 3]: the exact value as a fraction.
    a, b = 0.25, 3.0
    degree = 2 * n - 1
    exact = sum((Fraction(b) ** (p + 1) - Fraction(a) ** (p + 1)) / (p + 1) for p in (degree, degree - 1))
    value, _ = quorix.fixed_quad(lambda x: x**degree + x ** (degree - 1), a, b, n=n)
    assert abs(Fraction(float(value)) - exact) <= 8 * n * Fraction(2) ** -52 * exact


def test_reversed_interval_is_the_negated_integral():
    forward, _ = quorix.fixed_quad(np.exp, 0.5, 2.0, n=10)
    backward, _ = quorix.fixed_quad(np.exp, 2.0, 0.5, n=10)
    assert math.isclose(backward, -forward, rel_tol=4e-16)


@pytest.mark.parametrize(
    "func",
    [
        lambda x: np.cos(x),
        # Values whose last axis is strided in memory: a sum along it would
        # add the terms one by one.
        lambda x: np.stack([np.cos(x), np.cos(x)], axis=1).T,
    ],
    ids=["contiguous", "strided"],
)
def test_large_orders_sum_without_losing_digits(func):
    # The rule is exact to rounding for cos on [0, 1] at any large n; what
    # is left is the error of the sum of 10^6 terms.
    value, _ = quorix.fixed_quad(func, 0.0, 1.0, n=10**6)
    assert np.max(np.abs(np.asarray(value) - math.sin(1.0))) <= 4e-16


def test_a_function_that_writes_into_its_nodes_changes_no_later_call():
    def clobber(x):
        y = np.cos(x)
        x[:] = 0.0
        return y

    first, _ = quorix.fixed_quad(clobber, 0.0, 1.0, n=50)
    second, _ = quorix.fixed_quad(np.cos, 0.0, 1.0, n=50)
    assert first == second


@pytest.mark.parametrize("correctly_rounded", [True, False], ids=["correctly-rounded", "fast"])
@pytest.mark.parametrize("n", [5, 101, 1001, 4097])
def test_a_segment_along_the_real_axis_takes_the_real_rule(n, correctly_rounded):
    """Complex bounds on the real axis give the nodes of gauss_legendre on
    [0, 1] exactly, through fixed_quad and integrate alike (in one chunk and
    across chunks): the segment is mapped from the same end form as the real
    rule, the correctly rounded end gaps or the fast end angles, which above
    the tables differ in the last bits."""
    t, _ = quorix.gauss_legendre(n, 0.0, 1.0, correctly_rounded=correctly_rounded)
    seen = []

    def keep(x):
        seen.append(np.array(x))
        return np.ones_like(x)

    quorix.fixed_quad(keep, 0j, 1 + 0j, n=n, correctly_rounded=correctly_rounded)
    quorix.integrate(keep, 0j, 1 + 0j, n, correctly_rounded=correctly_rounded)
    quorix.integrate(keep, 0j, 1 + 0j, n, chunk=n // 3 + 1, correctly_rounded=correctly_rounded)
    by_fixed_quad, by_integrate, *chunks = seen
    for nodes in (by_fixed_quad, by_integrate, np.concatenate(chunks)):
        assert nodes.real.tolist() == t.tolist()
        assert not nodes.imag.any()
