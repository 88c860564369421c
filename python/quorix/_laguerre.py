"""Gauss–Laguerre rules, for the weight x^alpha e^(-x) on [0, inf): SciPy's
roots_laguerre and roots_genlaguerre, and the rule with its weights as
logarithms.

The weights fall like x^alpha e^(-x) towards the largest node, near 4n, and
so leave the double range from n = 196 on for alpha = 0 (docs/families.md):
the plain weights of the largest nodes are then 0, each the correct
rounding of a value below half the smallest subnormal
(quorix.nonzero_weights tells which are nonzero without making the rule's
arrays). For large alpha the largest weights exceed the largest double
as well (their sum is Gamma(alpha + 1)). The logarithms hold them all.
"""

from typing import Literal, SupportsIndex, overload

import numpy as np

from ._family_rules import Pair, Rule, WithMu, family_rule, with_mu
from ._interval import FloatArray
from ._legendre import scipy_order
from ._mass import laguerre_mass
from ._orders import rule_order
from ._parameters import exponent


def laguerre_rule(n: int, alpha: float, log_weights: bool = False) -> tuple[FloatArray, FloatArray]:
    return family_rule("laguerre", n, alpha, remedy="quorix.gauss_laguerre", log_weights=log_weights)


@overload
def roots_genlaguerre(n: SupportsIndex, alpha: float, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_genlaguerre(n: SupportsIndex, alpha: float, mu: Literal[True]) -> WithMu: ...
@overload
def roots_genlaguerre(n: SupportsIndex, alpha: float, mu: bool) -> Rule: ...
def roots_genlaguerre(n: SupportsIndex, alpha: float, mu: bool = False) -> Rule:
    """Generalised Gauss–Laguerre quadrature: scipy.special.roots_genlaguerre's interface.

    The n nodes (ascending in (0, inf)) and weights of the rule for
    x^alpha e^(-x), alpha > -1; with mu, also the sum of the weights,
    Gamma(alpha + 1) (+inf beyond the double range, alpha above about
    170.6). ValueError for an order SciPy refuses (0, 2.5), for NaN or
    infinite alpha and for alpha <= -1 (SciPy returns NaN at -1); TypeError
    where SciPy raises it; OverflowError where weights exceed the double
    range (quorix.gauss_laguerre(n, alpha, log_weights=True) has their
    logarithms); MemoryError for a rule too large.
    """
    m = scipy_order(n)
    a = exponent(alpha, "alpha")
    x, w = laguerre_rule(m, a)
    return with_mu(x, w, mu, np.float64(laguerre_mass(a)))


@overload
def roots_laguerre(n: SupportsIndex, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_laguerre(n: SupportsIndex, mu: Literal[True]) -> WithMu: ...
@overload
def roots_laguerre(n: SupportsIndex, mu: bool) -> Rule: ...
def roots_laguerre(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Laguerre quadrature: scipy.special.roots_laguerre's interface,
    roots_genlaguerre(n, 0.0, mu); mu = 1.0."""
    return roots_genlaguerre(n, 0.0, mu)


def gauss_laguerre(
    n: SupportsIndex, alpha: float = 0.0, *, log_weights: bool = False
) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Laguerre rule for x^alpha e^(-x) on [0, inf): (x, w),
    nodes ascending; log_weights=True gives the natural logarithms of the
    weights, finite for every node, where the plain weights of the largest
    nodes underflow to 0 (and for large alpha the first ones overflow:
    OverflowError without log_weights). n is an integer of at least 1,
    alpha a finite number greater than -1."""
    m = rule_order(n)
    return laguerre_rule(m, exponent(alpha, "alpha"), log_weights)
