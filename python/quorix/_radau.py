"""Gauss–Radau rules: the rule on any interval, with either end fixed, and its
single nodes."""

from typing import Literal, SupportsIndex

import numpy as np

from . import _ext
from ._errors import nodes_in_memory
from ._interval import FloatArray, check_bounds
from ._orders import rule_order


def gauss_radau(
    n: SupportsIndex, a: float = -1.0, b: float = 1.0, fixed: Literal["left", "right"] = "left"
) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Radau rule on [a, b] with one end as a node.

    Parameters
    ----------
    n : int
        The number of nodes, at least 1.
    a, b : float, optional
        The interval, [-1, 1] by default; finite. For a > b the nodes descend
        from a and the weights are negative, as for the integral from a to b.
    fixed : {"left", "right"}, optional
        The end that is a node: a ("left", the default) or b ("right").

    Returns
    -------
    x : ndarray
        The nodes, ascending from a towards b; x[0] is a for fixed="left",
        x[-1] is b for fixed="right".
    w : ndarray
        Their weights; the rule integrates polynomials of degree up to
        2n - 2 exactly.

    Each node is formed from its angle measured from the end it lies nearer,
    so that its distance from that end keeps full relative accuracy. Raises
    TypeError for a non-integer n, ValueError for n < 1, non-finite bounds or
    another value of fixed, MemoryError for a rule too large for memory.
    """
    if fixed not in ("left", "right"):
        raise ValueError(f'fixed must be "left" or "right", got {fixed!r}')
    m = rule_order(n, 1)
    a, b = check_bounds(a, b)
    # The library's rule has the fixed node at -1, and its first (m + 1) // 2
    # elements are measured from -1. The rule with +1 fixed is its mirror
    # image: the elements reversed, each measured from the other end.
    with nodes_in_memory(m):
        phi, w = _ext.radau_end_angles(m)
    split = (m + 1) // 2
    if fixed == "right":
        phi, w, split = np.ascontiguousarray(phi[::-1]), np.ascontiguousarray(w[::-1]), m - split
    return _ext.map_end_angles(phi, split, w, a, b)


def RadauPair(n: SupportsIndex, k: SupportsIndex) -> _ext.QuadPair:  # noqa: N802 (named like GLPair)
    """Node k (1-based, angles ascending; k = n is the fixed node -1) of the
    n-point Gauss–Radau rule on [-1, 1] as a QuadPair, in constant time.
    ValueError unless 1 <= k <= n < 2**53; TypeError for non-integers."""
    return _ext.RadauPair(n, k)
