"""Gauss–Jacobi rules, for the weight (1 - x)^alpha (1 + x)^beta on [-1, 1]:
SciPy's roots_jacobi, roots_sh_jacobi and roots_gegenbauer, the rule on any
interval and the angles.

Gegenbauer's weight (1 - x^2)^(lambda - 1/2) is Jacobi's with alpha = beta =
lambda - 1/2, and the library computes such a rule as a symmetric one: one
evaluation per mirror pair, each node the exact negative of its mirror
image, the centre of an odd order 0. lambda = 0 is the weight
(1 - x^2)^(-1/2) of the Chebyshev rule of the first kind, the limit SciPy
also gives.
"""

from typing import Literal, SupportsIndex, overload

import numpy as np

from ._errors import log_weights_need_increasing
from ._family_rules import Pair, Rule, WithMu, family_angles, family_rule, with_mu
from ._interval import FloatArray, check_bounds
from ._legendre import empty_rule, scipy_order
from ._mass import jacobi_mass, shifted_jacobi_mass
from ._orders import rule_order
from ._parameters import exponent, real_number, weight_exponent

# The function whose log weights hold a rule beyond the double range.
REMEDY = "quorix.gauss_jacobi"


def jacobi_parameters(alpha: float, beta: float) -> tuple[float, float]:
    return exponent(alpha, "alpha"), exponent(beta, "beta")


def jacobi_rule(
    n: int, alpha: float, beta: float, log_weights: bool = False, interval: tuple[float, float] | None = None
) -> tuple[FloatArray, FloatArray]:
    return family_rule("jacobi", n, alpha, beta, remedy=REMEDY, log_weights=log_weights, interval=interval)


@overload
def roots_jacobi(n: SupportsIndex, alpha: float, beta: float, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_jacobi(n: SupportsIndex, alpha: float, beta: float, mu: Literal[True]) -> WithMu: ...
@overload
def roots_jacobi(n: SupportsIndex, alpha: float, beta: float, mu: bool) -> Rule: ...
def roots_jacobi(n: SupportsIndex, alpha: float, beta: float, mu: bool = False) -> Rule:
    """Gauss–Jacobi quadrature: scipy.special.roots_jacobi's interface.

    The n nodes (ascending in (-1, 1)) and weights of the rule for
    (1 - x)^alpha (1 + x)^beta, alpha, beta > -1, exact for polynomials of
    degree up to 2n - 1; with mu, also the sum of the weights,
    2^(alpha+beta+1) B(alpha+1, beta+1) (quorix._mass). The nodes are
    cos(theta) of the angles of jacobi_angles(n, alpha, beta), bit for bit.

    ValueError for an order SciPy refuses (0, 2.5), for NaN or infinite
    parameters and for parameters at or below -1; TypeError where SciPy
    raises it (n or a parameter given as text, None, a complex number);
    OverflowError where weights exceed the double range (large alpha + beta:
    quorix.gauss_jacobi(n, alpha, beta, log_weights=True) has their
    logarithms); MemoryError for a rule too large.
    """
    m = scipy_order(n)
    a, b = jacobi_parameters(alpha, beta)
    x, w = jacobi_rule(m, a, b)
    return with_mu(x, w, mu, np.float64(jacobi_mass(a, b)))


@overload
def roots_sh_jacobi(n: SupportsIndex, p1: float, q1: float, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_sh_jacobi(n: SupportsIndex, p1: float, q1: float, mu: Literal[True]) -> WithMu: ...
@overload
def roots_sh_jacobi(n: SupportsIndex, p1: float, q1: float, mu: bool) -> Rule: ...
def roots_sh_jacobi(n: SupportsIndex, p1: float, q1: float, mu: bool = False) -> Rule:
    """Shifted Gauss–Jacobi quadrature on [0, 1]: scipy.special.roots_sh_jacobi's interface.

    The rule for the weight (1 - x)^(p1 - q1) x^(q1 - 1), p1 - q1 > -1 and
    q1 > 0: the Jacobi rule with alpha = p1 - q1, beta = q1 - 1 (each
    rounded once) mapped to [0, 1], each node formed from its angle to the
    nearer end, so that the nodes near 0 keep their relative accuracy
    (SciPy forms (x + 1)/2); mu = B(alpha + 1, beta + 1). A q1 so close to
    0 that q1 - 1 rounds to -1 is refused with ValueError, as are the
    parameters SciPy refuses; raises otherwise as roots_jacobi.
    """
    # The parameters before the order, in SciPy's sequence of checks.
    p = real_number(p1, "p1")
    q = exponent(q1, "q1", 0.0)
    a = weight_exponent(p - q, "p1 - q1")
    b = weight_exponent(q - 1.0, "q1 - 1")
    x, w = jacobi_rule(scipy_order(n), a, b, interval=(0.0, 1.0))
    return with_mu(x, w, mu, np.float64(shifted_jacobi_mass(a, b)))


@overload
def roots_gegenbauer(n: SupportsIndex, alpha: float, mu: Literal[False] = False) -> Pair: ...
@overload
def roots_gegenbauer(n: SupportsIndex, alpha: float, mu: Literal[True]) -> WithMu: ...
@overload
def roots_gegenbauer(n: SupportsIndex, alpha: float, mu: bool) -> Rule: ...
def roots_gegenbauer(n: SupportsIndex, alpha: float, mu: bool = False) -> Rule:
    """Gauss–Gegenbauer quadrature: scipy.special.roots_gegenbauer's interface.

    The rule for (1 - x^2)^(alpha - 1/2), alpha > -1/2 (SciPy's name for
    lambda): the Jacobi rule with both parameters alpha - 1/2, exactly
    antisymmetric (x[n-1-i] == -x[i], w[n-1-i] == w[i], the centre of an
    odd order 0). alpha = 0 gives the Chebyshev rule of the first kind, as
    in SciPy. ValueError for alpha <= -1/2, where the weight is not
    integrable (SciPy returns NaN at -1/2), and for NaN or infinite alpha;
    raises otherwise as roots_jacobi.
    """
    m = scipy_order(n)
    lam = exponent(alpha, "alpha", -0.5)
    a = weight_exponent(lam - 0.5, "alpha - 1/2")
    x, w = jacobi_rule(m, a, a)
    return with_mu(x, w, mu, np.float64(jacobi_mass(a, a)))


def jacobi_angles(
    n: SupportsIndex, alpha: float, beta: float, *, log_weights: bool = False
) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Jacobi rule in angle form: (theta, w), theta
    descending in (0, pi), element i the angle of node i of
    roots_jacobi(n, alpha, beta), whose node is cos(theta[i]) bit for bit.
    log_weights=True gives the natural logarithms of the weights, finite
    for every node whatever the parameters. n is an integer of at least 1;
    OverflowError where plain weights exceed the double range."""
    m = rule_order(n)
    a, b = jacobi_parameters(alpha, beta)
    return family_angles("jacobi", m, a, b, remedy="quorix.jacobi_angles", log_weights=log_weights)


def gauss_jacobi(
    n: SupportsIndex,
    alpha: float,
    beta: float,
    a: float = -1.0,
    b: float = 1.0,
    *,
    log_weights: bool = False,
) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Jacobi rule on [a, b], for the weight
    |b - t|^alpha |t - a|^beta: alpha belongs to the end b, beta to a, as
    (1 - x)^alpha (1 + x)^beta on [-1, 1] maps to [a, b].

    Parameters
    ----------
    n : int
        The order, at least 1; an integer, not a float.
    alpha, beta : float
        The exponents, finite and greater than -1.
    a, b : float, optional
        The ends of the interval, finite; [-1, 1] by default.
    log_weights : bool, optional, keyword only
        If true, the natural logarithms of the weights, which never leave
        the double range (the plain weights do for large alpha + beta); this
        needs a < b, where the weights are positive.

    Returns
    -------
    x : ndarray
        The nodes, ascending from a towards b (descending if a > b), each
        formed from its angle to the nearer end of the interval, so that
        its distance from that end keeps its relative accuracy, as in
        gauss_legendre.
    w : ndarray
        The weights of the rule on [-1, 1] times h^(alpha+beta+1), h =
        |b - a|/2 (or the logarithms, plus (alpha+beta+1) log h), negative
        if a > b: the rule then integrates from a to b, the rule on [b, a]
        for the same weight with its nodes reversed and its weights negated.
        If a == b every node is a and every weight 0.

    ValueError for non-finite bounds, bad parameters, and log_weights with
    a >= b; OverflowError where plain weights exceed the double range.
    """
    m = rule_order(n)
    al, be = jacobi_parameters(alpha, beta)
    lower, upper = check_bounds(a, b)
    if log_weights and not lower < upper:
        raise log_weights_need_increasing(lower, upper)
    if lower == upper:
        # The integral over an empty interval is 0 whatever the weight: the
        # scale h^(alpha+beta+1) is not formed (0^e is infinite for e < 0).
        x, w = empty_rule(m)
        x.fill(lower)
        w.fill(0.0)
        return x, w
    return jacobi_rule(m, al, be, log_weights, interval=(lower, upper))
