"""The orders and counts that the package's functions take.

An order is an integer: an int, a NumPy integer, anything with __index__.
A float is refused with TypeError even where it holds a whole number
(1e10): an order given as a float has usually been computed, and rounded,
somewhere, and truncating it would hand out a different rule than meant.
Orders run up to 2**53 - 1, the library's limit; a whole rule beyond it
could not be held by any address space (MemoryError), while a slice or a
sum needs no such memory (ValueError, an order out of range).
"""

import operator
from typing import SupportsIndex

from . import _ext
from ._errors import not_an_integer, not_in_memory, order_below, order_outside


def integer(value: SupportsIndex, name: str) -> int:
    """value as an int; TypeError unless Python takes it as an index."""
    try:
        return operator.index(value)
    except TypeError:
        raise not_an_integer(name, value) from None


def check_fits(n: int) -> None:
    """MemoryError for whole rules beyond the largest order served: they
    would fill more than any address space holds. (NumPy and the library
    would call some of them a ValueError, an impossible size.)"""
    if n > _ext.MAX_ORDER:
        raise not_in_memory(n)


def rule_order(n: SupportsIndex, minimum: int = 1) -> int:
    """The order of a whole rule: an integer of at least `minimum` (else
    ValueError) whose rule fits in memory (else MemoryError)."""
    m = integer(n, "the order n")
    if m < minimum:
        raise order_below(minimum, m)
    check_fits(m)
    return m


def slice_order(n: SupportsIndex, least: int = 0) -> int:
    """The order of a rule handed out in pieces: an integer (else TypeError)
    in [least, 2**53 - 1] (else ValueError)."""
    m = integer(n, "the order n")
    if not least <= m <= _ext.MAX_ORDER:
        raise order_outside(least, m)
    return m
