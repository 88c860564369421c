"""Gauss–Legendre rules as Dask arrays, made block by block where they are used.

A block of the rule is a slice of it (quorix.rule_slice), and a slice costs
what its length costs, so a block can be made from nothing but n and its
bounds on whichever worker computes it. The task graph holds no node or
weight, only those numbers, one task per block: it grows with the number of
blocks, not with n, and a rule too large for any one machine can be summed
across many with dask.distributed.

    >>> import numpy as np
    >>> import quorix.dask
    >>> x, w = quorix.dask.roots_legendre(10**8, chunks=10**7)
    >>> total = (w * np.cos(x)).sum()  # a graph of a few dozen tasks
    >>> round(float(total.compute()), 12)  # 2 sin(1)
    1.682941969616

The module needs Dask (``pip install 'quorix[dask]'``); it is imported on
demand, not with quorix.
"""

import typing

import numpy as np


def require_dask() -> None:
    """ImportError saying what to install, where Dask cannot be imported."""
    try:
        import dask.array  # noqa: F401
    except ImportError as error:
        raise ImportError(
            "quorix.dask needs Dask: pip install 'quorix[dask]' (dask[array] and distributed), "
            "or on Debian apt install python3-dask python3-distributed"
        ) from error


require_dask()

from dask.array.core import Array, map_blocks, normalize_chunks  # noqa: E402
from dask.base import tokenize  # noqa: E402

from ._interval import FloatArray  # noqa: E402
from ._orders import slice_order  # noqa: E402
from ._slices import rule_slice  # noqa: E402

__all__ = ["roots_legendre"]


def roots_legendre(
    n: typing.SupportsIndex, chunks: typing.Any = "auto", *, correctly_rounded: bool = True
) -> tuple[Array, Array]:
    """The n-point Gauss–Legendre rule as two Dask arrays (x, w).

    Block by block bit for bit the same as ``quorix.roots_legendre(n)``,
    nodes ascending: correctly rounded, or with ``correctly_rounded=False``
    the fast rule ``_quorix.roots_legendre(n)``. ``chunks`` is any of Dask's forms for one dimension: a
    block length, a tuple of lengths, "auto" (Dask's configured block size)
    or a size such as "64MiB". Each block of x and its block of w are made
    together, by one task that computes rule_slice(n, start, stop) where the
    task runs, for n up to 2**53 - 1.
    """
    n = slice_order(n)
    exact = bool(correctly_rounded)
    try:
        (lengths,) = normalize_chunks(chunks, shape=(n,), dtype=np.float64)  # type: ignore[no-untyped-call]
    except ZeroDivisionError:
        # Dask's answer to a block length of 0.
        raise ValueError(f"block lengths must be positive, got chunks={chunks!r}") from None
    # One (2, m) block per slice, nodes in row 0 and weights in row 1, so
    # that both come from the one computation of the slice.
    rule: Array = map_blocks(  # type: ignore[no-untyped-call]
        rule_block,
        n,
        exact,
        chunks=((2,), lengths),
        dtype=np.float64,
        meta=np.empty((0, 0)),
        name=f"quorix-roots-legendre-{n}-{'cr' if exact else 'fast'}-{tokenize(lengths)}",
    )
    return rule[0], rule[1]


def rule_block(
    n: int, correctly_rounded: bool, block_info: dict[typing.Any, typing.Any] | None = None
) -> FloatArray:
    """The block of the rule that Dask asks for, as rows x and w."""
    assert block_info is not None
    start, stop = block_info[None]["array-location"][1]
    block = np.empty((2, stop - start))
    rule_slice(n, start, stop, out=(block[0], block[1]), correctly_rounded=correctly_rounded)
    return block
