"""Gauss–Chebyshev rules: SciPy's functions of the same names.

Every node and weight of a rule on [-1, 1] is the double nearest to the
exact value (the library's closed forms in double-double arithmetic); the
rules on [-2, 2] are those scaled by 2, exactly, and the shifted ones on
[0, 1] have the nodes (x + 1)/2, one rounding each.
"""

import math
from typing import SupportsIndex

import numpy as np

from . import _ext
from ._family_rules import Rule, with_mu
from ._interval import FloatArray
from ._legendre import scipy_order
from ._orders import check_fits


def chebyshev_rule(family: str, n: SupportsIndex) -> tuple[FloatArray, FloatArray]:
    """The n-point rule of the family of that name on [-1, 1], n read as SciPy reads it."""
    m = scipy_order(n)
    check_fits(m)
    return _ext.family_rule(_ext.FAMILIES[family], m)


def roots_chebyt(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Chebyshev quadrature of the first kind: scipy.special.roots_chebyt.

    The n nodes (ascending) and weights pi/n of the rule for the weight
    1/sqrt(1 - x^2) on [-1, 1], exact for polynomials of degree up to 2n - 1;
    with mu, also the sum of the weights, pi. ValueError unless n is a whole
    number of at least 1 (2.0 is taken as 2), TypeError where SciPy raises it.
    """
    x, w = chebyshev_rule("chebyshev_first", n)
    return with_mu(x, w, mu, math.pi)


def roots_chebyu(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Chebyshev quadrature of the second kind: scipy.special.roots_chebyu.

    The rule for the weight sqrt(1 - x^2) on [-1, 1]; mu = pi/2. Raises as
    roots_chebyt.
    """
    x, w = chebyshev_rule("chebyshev_second", n)
    return with_mu(x, w, mu, math.pi / 2)


def roots_chebyc(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Chebyshev quadrature on [-2, 2]: scipy.special.roots_chebyc.

    The rule for the weight 1/sqrt(1 - (x/2)^2): roots_chebyt's nodes and
    weights times 2, exactly; mu = 2 pi. Raises as roots_chebyt.
    """
    x, w = chebyshev_rule("chebyshev_first", n)
    return with_mu(2.0 * x, 2.0 * w, mu, 2.0 * math.pi)


def roots_chebys(n: SupportsIndex, mu: bool = False) -> Rule:
    """Gauss–Chebyshev quadrature of the second kind on [-2, 2]:
    scipy.special.roots_chebys.

    The rule for the weight sqrt(1 - (x/2)^2): roots_chebyu's nodes and
    weights times 2, exactly; mu = pi. Raises as roots_chebyt.
    """
    x, w = chebyshev_rule("chebyshev_second", n)
    return with_mu(2.0 * x, 2.0 * w, mu, math.pi)


def roots_sh_chebyt(n: SupportsIndex, mu: bool = False) -> Rule:
    """Shifted Gauss–Chebyshev quadrature of the first kind:
    scipy.special.roots_sh_chebyt.

    The rule for the weight 1/sqrt(x - x^2) on [0, 1]: nodes (x + 1)/2 of
    roots_chebyt's, the same weights pi/n; mu = pi. Raises as roots_chebyt.
    """
    x, w = chebyshev_rule("chebyshev_first", n)
    return with_mu((x + 1.0) / 2.0, w, mu, math.pi)


def roots_sh_chebyu(n: SupportsIndex, mu: bool = False) -> Rule:
    """Shifted Gauss–Chebyshev quadrature of the second kind:
    scipy.special.roots_sh_chebyu.

    The rule for the weight sqrt(x - x^2) on [0, 1]: nodes (x + 1)/2 of
    roots_chebyu's, weights a quarter of its (exactly); mu = B(3/2, 3/2) =
    pi/8 as a NumPy float64, like SciPy's, but the double nearest to pi/8
    (SciPy's beta function gives the one an ulp below). Raises as
    roots_chebyt.
    """
    x, w = chebyshev_rule("chebyshev_second", n)
    return with_mu((x + 1.0) / 2.0, w / 4.0, mu, np.float64(math.pi / 8))
