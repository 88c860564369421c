"""The correctly rounded rules of quorix._ext against the high-precision reference.

The C++ suite checks every node of the orders up to a few thousand against
FLINT/Arb; here the binding is checked: the arrays it returns, their shapes
and sharing, and their values against the high-precision reference
(tests/python/reference.py) for tabulated and formula orders.
"""

import math

import numpy as np
import pytest

import low_level
import quorix
import reference
from quorix import _ext


def exact_rule(n):
    """Nearest doubles to theta_k, w_k and x_k of order n, k = 1..n (k = 1 nearest +1),
    from the high-precision reference (its centre of an odd order is 0 exactly)."""
    rule = reference.legendre(n)
    return rule.doubles("theta")[::-1], rule.doubles("w")[::-1], rule.doubles("x")[::-1]


@pytest.mark.parametrize("n", [1, 2, 3, 5, 64, 99, 100, 101, 102, 137])
def test_rule_is_the_nearest_doubles(n):
    thetas, weights, xs = exact_rule(n)
    x, w = _ext.roots_legendre_correctly_rounded(n)
    theta, w2 = _ext.legendre_angles_correctly_rounded(n)
    # Element i is node k = n - i.
    assert x.tolist() == xs[::-1]
    assert w.tolist() == weights[::-1]
    assert theta.tolist() == thetas[::-1]
    assert w2.tolist() == w.tolist()
    for k in (1, (n + 1) // 2, n):
        assert _ext.gl_node_correctly_rounded(n, k) == (thetas[k - 1], weights[k - 1], xs[k - 1])


def test_nodes_are_exactly_symmetric():
    # The fast rule's mirrored nodes are cosines of pi - theta formed in
    # doubles, -0.7745966692414833 against 0.7745966692414834 at n = 3;
    # correctly rounded nodes are exact negatives, and the centre is 0.
    x, _ = _ext.roots_legendre_correctly_rounded(3)
    assert x.tolist() == [-0.7745966692414834, 0.0, 0.7745966692414834]
    for n in (1000, 1001):
        x, w = _ext.roots_legendre_correctly_rounded(n)
        assert np.array_equal(x, -x[::-1])
        assert np.array_equal(w, w[::-1])
        assert np.all(np.diff(x) > 0)


@pytest.mark.parametrize(
    "function", [_ext.roots_legendre_correctly_rounded, _ext.legendre_angles_correctly_rounded]
)
def test_arrays_share_one_owner(function):
    nodes, w = function(1000)
    assert nodes.dtype == np.float64 and w.dtype == np.float64
    assert nodes.shape == w.shape == (1000,)
    assert nodes.base is not None and nodes.base is w.base
    assert not nodes.flags.owndata
    empty_nodes, empty_w = function(0)
    assert empty_nodes.shape == empty_w.shape == (0,)


def test_weights_of_a_large_rule_sum_to_two():
    _, w = _ext.roots_legendre_correctly_rounded(10**6)
    assert math.fsum(w) == pytest.approx(2.0, rel=1e-15)


@pytest.mark.parametrize("n", [1, 100, 101, 2000])
def test_package_functions_take_the_keyword(n):
    x, w = _ext.roots_legendre_correctly_rounded(n)
    theta, w2 = _ext.legendre_angles_correctly_rounded(n)
    px, pw, mu = quorix.roots_legendre(n, mu=True, correctly_rounded=True)
    ptheta, pw2 = quorix.legendre_angles(n, correctly_rounded=True)
    assert np.array_equal(px, x) and np.array_equal(pw, w) and mu == 2.0
    assert np.array_equal(ptheta, theta) and np.array_equal(pw2, w2)
    # correctly_rounded=False is the fast function, bit for bit.
    fast_x, fast_w = quorix.roots_legendre(n, correctly_rounded=False)
    assert np.array_equal(fast_x, low_level.roots_legendre(n)[0]) and np.array_equal(
        fast_w, low_level.roots_legendre(n)[1]
    )
