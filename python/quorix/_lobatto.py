"""Gauss–Lobatto rules: the rule on any interval and its single nodes."""

from typing import SupportsIndex

from . import _ext
from ._errors import nodes_in_memory
from ._interval import FloatArray, check_bounds
from ._orders import rule_order


def gauss_lobatto(n: SupportsIndex, a: float = -1.0, b: float = 1.0) -> tuple[FloatArray, FloatArray]:
    """The n-point Gauss–Lobatto rule on [a, b].

    Parameters
    ----------
    n : int
        The number of nodes, at least 2: the two ends and the n - 2 zeros of
        P'_{n-1} mapped to [a, b].
    a, b : float, optional
        The interval, [-1, 1] by default; finite. For a > b the nodes descend
        from a and the weights are negative, as for the integral from a to b.

    Returns
    -------
    x : ndarray
        The nodes, ascending from a to b; x[0] is a and x[-1] is b.
    w : ndarray
        Their weights; the rule integrates polynomials of degree up to
        2n - 3 exactly.

    Each node is formed from its angle measured from the nearer end, so that
    its distance from that end keeps full relative accuracy. Raises
    TypeError for a non-integer n, ValueError for n < 2 or non-finite bounds,
    MemoryError for a rule too large for memory.
    """
    m = rule_order(n, 2)
    a, b = check_bounds(a, b)
    with nodes_in_memory(m):
        phi, w = _ext.lobatto_end_angles(m)
        return _ext.map_end_angles(phi, m // 2, w, a, b)


def LobattoPair(n: SupportsIndex, k: SupportsIndex) -> _ext.QuadPair:  # noqa: N802 (named like GLPair)
    """Node k (1-based, k = 1 at x = +1, angles ascending) of the n-point
    Gauss–Lobatto rule on [-1, 1] as a QuadPair, in constant time. ValueError
    unless 2 <= n < 2**53 and 1 <= k <= n; TypeError for non-integers."""
    return _ext.LobattoPair(n, k)
