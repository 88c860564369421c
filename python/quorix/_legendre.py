"""Gauss–Legendre rules: SciPy's functions of the same names, the rule on any
interval, the angles, and the barycentric weights of the nodes."""

import math
from typing import Any, Literal, SupportsIndex, overload

import numpy as np

from . import _ext
from ._errors import nodes_in_memory
from ._interval import FloatArray, check_bounds
from ._orders import check_fits, rule_order


def scipy_order(n: SupportsIndex) -> int:
    """The order n read as scipy.special.roots_legendre reads it.

    Anything int() takes whose value is a whole number of at least 1: 2.0
    is the order 2, while 2.5, 0 and -1 raise ValueError, and a string that
    int() would read, or None, TypeError (as do the comparisons SciPy makes).
    So every argument meets the same exception type as in SciPy.
    """
    m = int(n)
    given: Any = n  # compared as SciPy compares it, whatever its type
    if given < 1 or given != m:
        raise ValueError("n must be a positive integer.")
    return m


def empty_rule(n: int) -> tuple[FloatArray, FloatArray]:
    """Two uninitialised float64 arrays of length n for a rule's nodes and
    weights; MemoryError if they cannot be had."""
    check_fits(n)
    with nodes_in_memory(n):
        return np.empty(n), np.empty(n)


def end_angle_rule(n: int, correctly_rounded: bool) -> tuple[FloatArray, FloatArray]:
    """The n-point rule with each node as its angle from the nearer end of
    [-1, 1] (quorix._interval), and the weights.

    The centre of an odd order lies at pi/2 exactly. The correctly rounded
    rule stores the double nearest to it, where the fast formula can be an
    ulp off; that double is stored here for both, so that mapped to [a, b]
    (quorix._ext.map_end_angles) the centre is the midpoint, as
    gauss_legendre_into makes it.
    """
    phi, w = empty_rule(n)
    _ext.legendre_end_angles_into(n, 0, phi, w, correctly_rounded)
    if n % 2:
        phi[n // 2] = math.pi / 2
    return phi, w


def rule_on_interval(n: int, a: float, b: float, correctly_rounded: bool) -> tuple[FloatArray, FloatArray]:
    """The n-point rule on [a, b], its nodes formed from the end angles."""
    t, w = empty_rule(n)
    _ext.gauss_legendre_into(n, 0, a, b, t, w, correctly_rounded)
    return t, w


@overload
def roots_legendre(
    n: SupportsIndex, mu: Literal[False] = False, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray]: ...
@overload
def roots_legendre(
    n: SupportsIndex, mu: Literal[True], *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray, float]: ...
@overload
def roots_legendre(
    n: SupportsIndex, mu: bool, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray] | tuple[FloatArray, FloatArray, float]: ...
def roots_legendre(
    n: SupportsIndex, mu: bool = False, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray] | tuple[FloatArray, FloatArray, float]:
    """Gauss–Legendre quadrature: scipy.special.roots_legendre's interface.

    Parameters
    ----------
    n : int
        The order, the number of nodes, at least 1.
    mu : bool, optional
        If true, also return the sum of the weights, 2.0.
    correctly_rounded : bool, optional, keyword only
        True (the default): every node and weight is the double nearest to
        the exact value (docs/correct-rounding.md), the rule exactly
        symmetric with x = 0 at the centre of an odd order. False: the fast
        rule of _quorix, within a few ulp (docs/correct-rounding.md compares
        the costs).

    Returns
    -------
    x : ndarray
        The nodes, ascending in (-1, 1).
    w : ndarray
        Their weights.
    mu : float
        The sum of the weights, 2.0 (only if mu is true).

    The values are those of quorix._ext.roots_legendre_correctly_rounded(n),
    or with correctly_rounded=False those of _quorix.roots_legendre(n), bit
    for bit.
    Bad orders raise the exceptions SciPy raises (ValueError for 0, -1 or
    2.5), except that an order too large for memory raises MemoryError.
    """
    m = scipy_order(n)
    check_fits(m)
    with nodes_in_memory(m):
        x, w = _ext.roots_legendre_correctly_rounded(m) if correctly_rounded else _ext.roots_legendre(m)
    return (x, w, 2.0) if mu else (x, w)


@overload
def roots_sh_legendre(
    n: SupportsIndex, mu: Literal[False] = False, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray]: ...
@overload
def roots_sh_legendre(
    n: SupportsIndex, mu: Literal[True], *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray, float]: ...
@overload
def roots_sh_legendre(
    n: SupportsIndex, mu: bool, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray] | tuple[FloatArray, FloatArray, float]: ...
def roots_sh_legendre(
    n: SupportsIndex, mu: bool = False, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray] | tuple[FloatArray, FloatArray, float]:
    """Shifted Gauss–Legendre quadrature on [0, 1]: scipy.special.roots_sh_legendre's interface.

    Parameters
    ----------
    n : int
        The order, the number of nodes, at least 1.
    mu : bool, optional
        If true, also return the sum of the weights, 1.0.
    correctly_rounded : bool, optional, keyword only
        True (the default): mapped from the correctly rounded rule on
        [-1, 1], as gauss_legendre maps it; False: from the fast one.

    Returns
    -------
    x : ndarray
        The nodes, ascending in (0, 1).
    w : ndarray
        Their weights.
    mu : float
        The sum of the weights, 1.0 (only if mu is true).

    Each node's distance from the nearer end of [0, 1] keeps full relative
    accuracy: the nodes near 0 are sin(phi/2)**2 of the angle phi from the
    end, not (1 + x)/2, which loses the digits of x near -1; the centre of an
    odd order is 0.5. Bad orders raise what roots_legendre raises.
    """
    m = scipy_order(n)
    x, w = rule_on_interval(m, 0.0, 1.0, correctly_rounded)
    return (x, w, 1.0) if mu else (x, w)


def gauss_legendre(
    n: SupportsIndex, a: float = -1.0, b: float = 1.0, *, correctly_rounded: bool = True
) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Legendre rule on [a, b].

    Parameters
    ----------
    n : int
        The order, at least 1; an integer, not a float.
    a, b : float, optional
        The ends of the interval, finite; [-1, 1] by default.
    correctly_rounded : bool, optional, keyword only
        True (the default): from the correctly rounded rule on [-1, 1],
        each node from its distance 1 - cos(phi) from the nearer end, which
        the correctly rounded loop forms from the exact angle and rounds
        once, and the correctly rounded weights; False: from the fast
        rule's end angles and weights.

    Returns
    -------
    x : ndarray
        The nodes, ascending from a towards b (descending if a > b).
    w : ndarray
        The weights, scaled by (b - a)/2 (negative if a > b: the rule then
        integrates from a to b, as the linear map gives it).

    Each node is formed from its angle phi measured from the nearer end of
    the rule, as a + h r or b - h r with h = (b - a)/2 and r = 1 - cos(phi)
    (for the fast rule formed as 2 sin(phi/2)**2 where the subtraction would
    cancel; the correctly rounded rule's r is within half an ulp above
    n = 100), so its distance from that end is accurate to a few ulp
    relative to the distance itself (within half an ulp on [0, 1] for the
    default above n = 100), where mapping x = cos(theta) would keep only its
    absolute accuracy. The centre of an odd order is the midpoint (a + b)/2
    correctly rounded, and on an interval [-c, c] the rule is exactly
    antisymmetric. Raises ValueError for non-finite bounds.
    """
    m = rule_order(n)
    lower, upper = check_bounds(a, b)
    return rule_on_interval(m, lower, upper, correctly_rounded)


def legendre_angles(n: SupportsIndex, *, correctly_rounded: bool = True) -> tuple[FloatArray, FloatArray]:
    """The n-point rule in angle form: (theta, w), theta descending in
    (0, pi); n an integer of at least 1. By default every angle and weight
    is the double nearest to the exact value; the nodes of roots_legendre(n)
    are then the correctly rounded cosines of the exact angles, not
    cos(theta[i]). With correctly_rounded=False, the fast rule's angles:
    x[i] == cos(theta[i]) bit for bit for the nodes x of
    roots_legendre(n, correctly_rounded=False)."""
    m = rule_order(n)
    theta, w = empty_rule(m)
    _ext.legendre_angles_into(m, 0, theta, w, correctly_rounded)
    return theta, w


def GLPair(n: SupportsIndex, k: SupportsIndex) -> _ext.QuadPair:  # noqa: N802 (the library's name)
    """Node k (1-based, k = 1 nearest x = +1, angles ascending) of the
    n-point Gauss–Legendre rule on [-1, 1] as a QuadPair, in constant time:
    the fast rule's node, bit for bit that of roots_legendre(n,
    correctly_rounded=False) (x = cos(theta)). ValueError unless
    1 <= k <= n < 2**53; TypeError for non-integers."""
    return _ext.GLPair(n, k)


def barycentric_weights(n: SupportsIndex, *, correctly_rounded: bool = True) -> FloatArray:
    """The barycentric interpolation weights of the nodes of roots_legendre(n).

    For Gauss–Legendre nodes the weights 1 / prod_{k != j} (x_j - x_k) are,
    up to one common factor, (-1)^(n-1-j) sqrt((1 - x_j^2) w_j) with the
    quadrature weights w_j, and sqrt(1 - x_j^2) = sin(phi_j) of the angle
    from the nearer end: O(n) work, each weight to a few ulp. They are
    scaled so that the largest magnitude is 1, with the signs of the
    products, and serve scipy.interpolate.BarycentricInterpolator(x, y,
    wi=barycentric_weights(n)) as they are. They are formed from the
    correctly rounded angles and weights, or with correctly_rounded=False
    from those of the fast rule, to match its nodes.
    """
    m = rule_order(n)
    phi, w = end_angle_rule(m, correctly_rounded)
    v = np.sin(phi)
    v *= np.sqrt(w)
    # The product over k != j has one negative factor for each node above x_j.
    v[m % 2 :: 2] *= -1.0
    v /= np.max(np.abs(v))
    return v
