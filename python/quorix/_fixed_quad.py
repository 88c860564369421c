"""fixed_quad: scipy.integrate.fixed_quad's interface over Quorix's rules."""

import functools
from collections.abc import Callable, Hashable
from typing import Any, SupportsIndex, cast

import numpy as np
import numpy.typing as npt

from . import _ext
from ._interval import FloatArray
from ._legendre import empty_rule, end_angle_rule, scipy_order
from ._segment import ComplexArray, read_bounds, segment_rule

# Rules on [-1, 1] as their nodes' places from the nearer end, for the calls
# that integrate many functions with one order; the least recently used
# goes first.
CACHED_RULES = 16


def read_only_end_rule(n: Any, correctly_rounded: bool) -> tuple[FloatArray, FloatArray]:
    """The rule of order n ready for map_end_rule: the correctly rounded
    distances r = 1 - cos(phi) from the ends (as gauss_legendre maps them)
    or the fast end angles phi, and the weights, read-only."""
    m = scipy_order(n)
    if correctly_rounded:
        ends, w = empty_rule(m)
        _ext.legendre_end_gaps_into(m, 0, ends, w)
    else:
        ends, w = end_angle_rule(m, False)
    ends.flags.writeable = False
    w.flags.writeable = False
    return ends, w


def map_end_rule(
    ends: FloatArray, w: FloatArray, a: float, b: float, correctly_rounded: bool
) -> tuple[FloatArray, FloatArray]:
    """The rule of read_only_end_rule on [a, b], as gauss_legendre gives it."""
    map_ends = _ext.map_end_gaps if correctly_rounded else _ext.map_end_angles
    return map_ends(ends, len(ends) // 2, w, a, b)


def segment_end_rule(
    ends: FloatArray, w: FloatArray, a: complex, b: complex, correctly_rounded: bool
) -> tuple[ComplexArray, ComplexArray]:
    """The rule of read_only_end_rule on the segment from a to b."""
    return segment_rule(ends, len(ends) // 2, w, a, b, end_gaps=correctly_rounded)


# Keyed by n as given, like SciPy's cache: an order that cannot be a key
# (an array, a list) is a TypeError there too.
cached_end_rule = functools.lru_cache(maxsize=CACHED_RULES)(read_only_end_rule)


def fixed_quad(
    func: Callable[..., npt.ArrayLike],
    a: float | complex,
    b: float | complex,
    args: tuple[Any, ...] = (),
    n: SupportsIndex = 5,
    *,
    correctly_rounded: bool = True,
) -> tuple[Any, None]:
    """The integral of func from a to b by the n-point Gauss–Legendre rule:
    scipy.integrate.fixed_quad's interface.

    Parameters
    ----------
    func : callable
        Called once as func(x, *args) with the nodes x, a 1-D float64 array
        of length n; returns the values there, an array of shape (n,) or,
        for a vector-valued integrand, (..., n).
    a, b : float or complex
        The ends of the interval, finite. For a > b the result is the
        integral from a to b, minus that from b to a. Where either is
        complex, the integral is taken along the segment from a to b, as
        SciPy takes it.
    args : tuple, optional
        Further arguments of func.
    n : int, optional
        The order of the rule, 5 by default, read as scipy.special.roots_legendre
        reads it.
    correctly_rounded : bool, optional, keyword only
        True (the default): the rule of gauss_legendre, mapped from the
        correctly rounded rule's distances from the ends and its weights;
        False: from the fast rule's end angles and weights.

    Returns
    -------
    val : float or ndarray
        The value of the rule, of the shape func returns less its last axis.
    none : None
        Always None, as in SciPy.

    The nodes are formed from their angles to the nearer end of [a, b]
    (see gauss_legendre), so an integrand that is singular at an end meets
    nodes whose distance from it is accurate to a few ulp. The weighted
    values are summed pairwise along the last axis (NumPy's sum of a
    contiguous axis), with an error that grows like log(n) and not like n as
    in a dot product. The rules of the last few orders used are cached, as
    in SciPy. Non-finite bounds raise ValueError (SciPy returns NaN for NaN
    bounds).
    """
    lower, upper = read_bounds(a, b)
    exact = bool(correctly_rounded)
    ends, w = cached_end_rule(cast(Hashable, n), exact)
    x: npt.NDArray[Any]
    weights: npt.NDArray[Any]
    if isinstance(lower, float) and isinstance(upper, float):
        x, weights = map_end_rule(ends, w, lower, upper, exact)
    else:
        x, weights = segment_end_rule(ends, w, complex(lower), complex(upper), exact)
    # C order puts the last axis, the nodes, contiguous in memory: NumPy
    # sums a contiguous axis pairwise, while along a strided one it would
    # add the terms one by one.
    terms = np.multiply(weights, func(x, *args), order="C")
    return np.sum(terms, axis=-1), None
