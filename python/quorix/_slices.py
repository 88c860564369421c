"""Parts of a rule: any run of consecutive elements of the n-point rule.

Every node of a rule stands alone, so elements [start, stop) cost what
their number costs, whatever n is: a rule far larger than memory can be
handed out, used and dropped piece by piece. The pieces are bit for bit the
same elements of the whole rule, quorix.roots_legendre(n) (correctly
rounded, or the fast rule _quorix.roots_legendre(n) with
correctly_rounded=False).
"""

from typing import SupportsIndex

import numpy as np

from . import _ext
from ._errors import nodes_in_memory
from ._interval import FloatArray
from ._orders import slice_order


def element_range(n: int, start: SupportsIndex | None, stop: SupportsIndex | None) -> tuple[int, int]:
    """first and count of the elements [start, stop) of a sequence of n,
    with the bounds read as NumPy and Python read a slice: None for the
    ends, negative values counted from the end, clipping to [0, n], and no
    elements where start >= stop."""
    first, last, _ = slice(start, stop).indices(n)
    return first, max(last - first, 0)


def rule_slice(
    n: SupportsIndex,
    start: SupportsIndex | None,
    stop: SupportsIndex | None,
    out: tuple[FloatArray, FloatArray] | None = None,
    *,
    correctly_rounded: bool = True,
) -> tuple[FloatArray, FloatArray]:
    """Elements [start, stop) of the n-point Gauss–Legendre rule.

    Returns (x, w): the nodes, ascending, and their weights, bit for bit
    elements start .. stop - 1 of ``quorix.roots_legendre(n)``, which is
    never built: the cost is that of the elements asked for, for any n up to
    2**53 - 1. Correctly rounded by default; with
    ``correctly_rounded=False`` the elements of the fast rule
    ``_quorix.roots_legendre(n)``. The bounds follow NumPy's slices: ``rule_slice(n, -10, None)``
    is the last ten elements, bounds beyond the rule are clipped, and
    ``start >= stop`` gives two empty arrays.

    With ``out=(x, w)`` the elements are written into those arrays, which
    are returned: one-dimensional, C-contiguous, writable float64 arrays of
    the slice's length that share no memory (views into a larger array or a
    numpy.memmap will do). They are checked before anything is written.
    """
    n = slice_order(n)
    first, count = element_range(n, start, stop)
    if out is None:
        with nodes_in_memory(count):
            x, w = np.empty(count), np.empty(count)
    else:
        x, w = checked_out(out, count, f"elements [{first}, {first + count}) of the {n}-point rule")
    _ext.roots_legendre_into(n, first, x, w, correctly_rounded)
    return x, w


def checked_out(out: object, count: int, what: str) -> tuple[FloatArray, FloatArray]:
    """The pair of arrays of an out= argument, each of the length count.

    The rest of what the arrays must be (float64, contiguous, writable, no
    shared memory) is checked where they are filled, before anything is
    written; the length is checked here, as the filling function takes the
    number of elements from the arrays themselves.
    """
    if not (isinstance(out, tuple | list) and len(out) == 2):
        raise TypeError(f"out must be a pair (x, w) of float64 arrays, not {type(out).__name__}")
    for name, array in zip(("x", "w"), out, strict=True):
        if not isinstance(array, np.ndarray):
            raise TypeError(f"out {name} must be a numpy.ndarray of float64, not {type(array).__name__}")
        if array.shape != (count,):
            raise ValueError(f"out {name} must have the shape ({count},) of {what}, not {array.shape}")
    return out[0], out[1]
