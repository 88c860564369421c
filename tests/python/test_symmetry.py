"""Exact centres and mirror images of the symmetric rules, and the choice
between the correctly rounded rule (the default) and the fast one.

The centre node of an odd Gauss–Legendre or Lobatto rule is stored at the
double nearest pi/2; on [a, b] it is the midpoint (a + b)/2 rounded once, and
on [-c, c] every node is the exact negative of its mirror image.
"""

import numpy as np
import pytest

import low_level
import quorix
from bits import bits
from quorix import _ext

# Each symmetric rule on [a, b] as the package hands it out.
SYMMETRIC_RULES = {
    "gauss_legendre": lambda n, a, b: quorix.gauss_legendre(n, a, b),
    "gauss_legendre fast": lambda n, a, b: quorix.gauss_legendre(n, a, b, correctly_rounded=False),
    "gauss_lobatto": lambda n, a, b: quorix.gauss_lobatto(n, a, b),
    "fixed_quad fast": lambda n, a, b: centre_of_fixed_quad(n, a, b),
}


def centre_of_fixed_quad(n, a, b):
    """The nodes fixed_quad hands its function, with the fast rule."""
    seen = []
    quorix.fixed_quad(lambda x: seen.append(x.copy()) or np.zeros_like(x), a, b, n=n, correctly_rounded=False)
    return seen[0], np.ones_like(seen[0])


# Bounds of either sign and size with their midpoint rounded once: huge
# (a + b overflows), tiny (2^-1074 and 2^-1073: the midpoint is a tie that
# rounds to 2^-1073, where a/2 + b/2 would give 2^-1074), reversed.
MIDPOINTS = [
    (-1.0, 1.0, 0.0),
    (3.0, -2.0, 0.5),
    (0.0, 1.0, 0.5),
    (1e6, 1e6 + 3.0, 1e6 + 1.5),
    (2.0**1023, 1.5 * 2.0**1023, 1.25 * 2.0**1023),
    (-np.finfo(float).max, np.finfo(float).max, 0.0),
    (2.0**-1074, 2.0**-1073, 2.0**-1073),
    (-(2.0**-1000), 3 * 2.0**-1000, 2.0**-1000),
]


@pytest.mark.parametrize("rule", SYMMETRIC_RULES.values(), ids=SYMMETRIC_RULES.keys())
@pytest.mark.parametrize("a, b, midpoint", MIDPOINTS)
@pytest.mark.parametrize("n", [3, 99, 101, 103, 1499, 45917])
def test_centre_of_an_odd_rule_is_the_midpoint(rule, n, a, b, midpoint):
    x, _ = rule(n, a, b)
    assert bits(x[len(x) // 2]) == bits(midpoint)


@pytest.mark.parametrize("rule", SYMMETRIC_RULES.values(), ids=SYMMETRIC_RULES.keys())
def test_centre_is_zero_at_every_odd_order(rule):
    """Every odd order from 3 to 1499 (the fast formula's centre angle is an
    ulp off pi/2 at some 29 % of them, 103 the first)."""
    off = [n for n in range(3, 1500, 2) if rule(n, -1.0, 1.0)[0][n // 2] != 0.0]
    assert off == []


def test_shifted_rule_centre():
    for n in (1, 5, 101, 45917):
        assert quorix.roots_sh_legendre(n)[0][n // 2] == 0.5
        assert quorix.roots_sh_legendre(n, correctly_rounded=False)[0][n // 2] == 0.5


def mirrored(x, w):
    """The rule reflected about 0: -x reversed (0 stays 0 for the check), w reversed."""
    return (-x[::-1] + 0.0).tolist(), bits(w[::-1])


# The rules that are exactly antisymmetric: the defaults on [-1, 1], and
# every rule on [a, b] on a symmetric interval. (The fast
# roots_legendre(n, correctly_rounded=False) keeps the bits of
# _quorix.roots_legendre, whose centre is cos of the double pi/2, 6.1e-17.)
ANTISYMMETRIC = {
    "roots_legendre": lambda n: quorix.roots_legendre(n),
    "rule_slice": lambda n: quorix.rule_slice(n, None, None),
    **{
        f"{name} on [-c, c]": (lambda n, r=r, c=c: r(n, -c, c))
        for name, r in SYMMETRIC_RULES.items()
        for c in (1.0, 3.0, 1e-300)
    },
}


@pytest.mark.parametrize("rule", ANTISYMMETRIC.values(), ids=ANTISYMMETRIC.keys())
@pytest.mark.parametrize("n", [2, 5, 100, 101, 1000, 1001, 45917])
def test_defaults_are_exactly_antisymmetric(rule, n):
    x, w = rule(n)
    assert (x.tolist(), bits(w)) == mirrored(x, w)
    if n % 2:
        assert x[n // 2] == 0.0


def fast_and_exact_on(n, a, b):
    """The rules on [a, b] by the maps alone: from the fast end angles, and
    from the correctly rounded rule's distances from the ends."""
    phi, w = np.empty(n), np.empty(n)
    _ext.legendre_end_angles_into(n, 0, phi, w, False)
    r, v = np.empty(n), np.empty(n)
    _ext.legendre_end_gaps_into(n, 0, r, v)
    return {False: _ext.map_end_angles(phi, n // 2, w, a, b), True: _ext.map_end_gaps(r, n // 2, v, a, b)}


# Every Gauss–Legendre function of the package on [a, b] that maps a rule, as
# (nodes, weights) or as a value, called with the given keywords; and the
# same from a rule (x, w) made by the map alone.
MAPPED = {
    "gauss_legendre": (
        lambda n, **kw: quorix.gauss_legendre(n, -2.0, 5.0, **kw),
        lambda rule: rule,
    ),
    "roots_sh_legendre": (
        lambda n, **kw: quorix.roots_sh_legendre(n, **kw),
        None,  # on [0, 1]: checked against gauss_legendre below
    ),
    "fixed_quad": (
        lambda n, **kw: quorix.fixed_quad(np.exp, -2.0, 5.0, n=n, **kw)[0],
        lambda rule: np.sum(rule[1] * np.exp(rule[0])),
    ),
    "integrate": (
        lambda n, **kw: quorix.integrate(np.exp, -2.0, 5.0, n, **kw),
        lambda rule: float(np.sum(rule[1] * np.exp(rule[0]))),
    ),
}


@pytest.mark.parametrize("function, from_rule", MAPPED.values(), ids=MAPPED.keys())
def test_correctly_rounded_chooses_the_angles_mapped(function, from_rule):
    """The default maps the correctly rounded angles and weights, False the
    fast ones; at n = 1000 the two rules differ, so each choice shows."""
    n = 1000
    rules = fast_and_exact_on(n, -2.0, 5.0)
    assert bits(rules[True][0]) != bits(rules[False][0])
    if from_rule is None:
        rules = fast_and_exact_on(n, 0.0, 1.0)
        from_rule = lambda rule: rule  # noqa: E731
    for correctly_rounded, rule in rules.items():
        value = function(n, correctly_rounded=correctly_rounded)
        assert bits(np.ravel(value)) == bits(np.ravel(from_rule(rule)))
    assert bits(np.ravel(function(n))) == bits(np.ravel(from_rule(rules[True])))


@pytest.mark.parametrize("n", [5, 101, 1000])
def test_fast_rule_keeps_the_module_bits(n):
    """correctly_rounded=False is _quorix's rule, bit for bit."""
    x, w = quorix.roots_legendre(n, correctly_rounded=False)
    module_x, module_w = low_level.roots_legendre(n)
    assert (bits(x), bits(w)) == (bits(module_x), bits(module_w))


@pytest.mark.parametrize("n, k", [(1, 1), (5, 3), (100, 17), (101, 51), (10**6, 3), (2**53 - 1, 2**52)])
def test_glpair_is_the_fast_single_node(n, k):
    pair, module_pair = quorix.GLPair(n, k), low_level.gl_pair(n, k)
    assert isinstance(pair, quorix.QuadPair)
    assert (pair.theta, pair.weight) == (module_pair.theta, module_pair.weight)


@pytest.mark.parametrize(
    "n, k", [(0, 1), (5, 0), (5, 6), (2**53, 1), (-1, 1), (2**64, 1), (5.0, 1), (5, "1")]
)
def test_glpair_refuses_as_radau_pair_does(n, k):
    """The same domain as RadauPair (n >= 1), the same exception types and
    the same messages, named for the function."""
    with pytest.raises(Exception) as radau:
        quorix.RadauPair(n, k)
    with pytest.raises(radau.type) as gauss:
        quorix.GLPair(n, k)
    assert str(gauss.value) == str(radau.value).replace("RadauPair", "GLPair")
