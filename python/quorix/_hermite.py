"""Gauss–Hermite rules, for the weight e^(-x^2) on the real line (the
physicists' form) and e^(-x^2/2) (the probabilists'): SciPy's roots_hermite
and roots_hermitenorm, and the rule with its weights as logarithms.

The library computes the rule as a symmetric one: each node the exact
negative of its mirror image, the centre of an odd order 0. Its weights
fall like e^(-x^2) towards the outermost nodes, near sqrt(2n): from n = 389
on (docs/families.md) the plain weights of the outermost ones are 0, each
the correct rounding of a value below half the smallest subnormal, while
their logarithms keep them (quorix.nonzero_weights tells which are nonzero
without making the rule's arrays).
"""

import math
from typing import Literal, SupportsIndex, overload

import numpy as np

from ._family_rules import Pair, Rule, WithMu, family_rule, with_mu
from ._interval import FloatArray
from ._legendre import scipy_order
from ._orders import rule_order

# The doubles nearest to sqrt(pi) and sqrt(2 pi), the masses of the two
# weights. (math.sqrt of the double pi is an ulp below the first, SciPy's
# np.sqrt(2 pi) two ulp below the second.)
SQRT_PI = 1.772453850905516
SQRT_TWO_PI = 2.5066282746310007
SQRT_TWO = math.sqrt(2.0)


def hermite_rule(n: int, log_weights: bool = False) -> tuple[FloatArray, FloatArray]:
    return family_rule("hermite", n, remedy="quorix.gauss_hermite", log_weights=log_weights)


@overload
def roots_hermite(n: SupportsIndex, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_hermite(n: SupportsIndex, mu: Literal[True]) -> WithMu: ...
@overload
def roots_hermite(n: SupportsIndex, mu: bool) -> Rule: ...
def roots_hermite(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Hermite quadrature: scipy.special.roots_hermite's interface.

    The n nodes (ascending) and weights of the rule for e^(-x^2) on the
    real line, exact for polynomials of degree up to 2n - 1; with mu, also
    the sum of the weights, sqrt(pi) (the nearest double). ValueError for an
    order SciPy refuses (0, 2.5), TypeError where SciPy raises it,
    MemoryError for a rule too large.
    """
    x, w = hermite_rule(scipy_order(n))
    return with_mu(x, w, mu, np.float64(SQRT_PI))


@overload
def roots_hermitenorm(n: SupportsIndex, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_hermitenorm(n: SupportsIndex, mu: Literal[True]) -> WithMu: ...
@overload
def roots_hermitenorm(n: SupportsIndex, mu: bool) -> Rule: ...
def roots_hermitenorm(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Hermite quadrature for e^(-x^2/2): scipy.special.roots_hermitenorm's interface.

    The substitution x = sqrt(2) u turns the rule for e^(-u^2) into this
    one: nodes and weights are roots_hermite's times sqrt(2), as SciPy forms
    them, each multiplied by the double nearest sqrt(2) and rounded, so each
    is within about one ulp more than roots_hermite's of its exact value;
    the rule stays exactly antisymmetric. mu = sqrt(2 pi), the nearest
    double. Raises as roots_hermite.
    """
    x, w = hermite_rule(scipy_order(n))
    return with_mu(x * SQRT_TWO, w * SQRT_TWO, mu, np.float64(SQRT_TWO_PI))


def gauss_hermite(n: SupportsIndex, *, log_weights: bool = False) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Hermite rule for e^(-x^2): (x, w), nodes ascending;
    log_weights=True gives the natural logarithms of the weights, finite for
    every node, where the plain weights of the outer nodes underflow to 0.
    n is an integer of at least 1."""
    return hermite_rule(rule_order(n), log_weights)
