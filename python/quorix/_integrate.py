"""Gauss–Legendre integration with rules of any size, in bounded memory.

The n-point rule is made and used a chunk at a time and never held whole,
so memory does not grow with n: a rule of 10^10 nodes, 160 GB as arrays,
integrates in less than 100 MB.

Nodes on [a, b] come from the angles measured from the nearer end of
[-1, 1] (see _interval), which keep the distance of every node from its end
of the interval to full relative accuracy. That matters at large n: at
n = 10^10 the outermost nodes lie about 10^-20 (b - a) from the ends, where
an integrand with an end singularity changes fastest.

Summation. Each chunk's weighted sum is NumPy's pairwise sum, with an
error of order log2(chunk) ulp of the sum of magnitudes. The chunk sums are
then added with math.fsum, which keeps the exact sum of everything added so
far in a few doubles and rounds once at the end: the result is the
correctly rounded sum of the chunk sums, so it loses nothing as the number
of chunks grows, which a running total would (its error grows with the
number of additions), and it does not depend on the order of the chunks.
"""

import contextlib
import math
import typing
import warnings
from collections.abc import Callable, Iterator
from typing import SupportsIndex

import numpy as np
import numpy.typing as npt

from . import _ext
from ._interval import FloatArray, check_bounds
from ._orders import integer, slice_order

# Nodes per chunk unless the caller says otherwise: 8 MiB for each array of
# a chunk. Smaller chunks pay for each parallel region of the rule; larger
# ones leave the caches for memory in the passes over the arrays.
DEFAULT_CHUNK = 2**20


class ProgressBar(typing.Protocol):
    def update(self, n: int) -> object: ...


def integrate(
    func: Callable[[FloatArray], npt.ArrayLike],
    a: float,
    b: float,
    n: SupportsIndex,
    *,
    chunk: SupportsIndex | None = None,
    progress: bool = False,
    correctly_rounded: bool = True,
) -> float:
    """The n-point Gauss–Legendre approximation of the integral of func over [a, b].

    func is called with a float64 array of nodes in [a, b] and must return
    real values of the same shape, or one number for all of them. The rule
    is made and summed ``chunk`` nodes at a time (2**20 by default), so the
    memory needed does not depend on n; n may be as large as 2**53 - 1. For
    a > b the integral is that from a to b, the negative of that from b to
    a.

    The chunks' sums are added exactly and rounded once, so the result does
    not lose digits however many chunks there are. ``progress=True`` shows
    a progress bar (needs tqdm, the ``progress`` extra). Ctrl-C stops the
    integration within one chunk, with KeyboardInterrupt. The rule is
    gauss_legendre's: mapped from the correctly rounded rule, or with
    ``correctly_rounded=False`` from the fast rule.
    """
    a, b = check_bounds(a, b)
    n = slice_order(n, least=1)
    size = DEFAULT_CHUNK if chunk is None else integer(chunk, "chunk")
    if size < 1:
        raise ValueError(f"chunk must be positive, got {size}")
    if not callable(func):
        raise TypeError(f"func must be callable, not {type(func).__name__}")

    # Infinite or undefined chunk sums bypass math.fsum, which would raise
    # for inf + -inf, and are added as IEEE arithmetic adds them.
    non_finite = 0.0

    def finite(sums: Iterator[float]) -> Iterator[float]:
        nonlocal non_finite
        for value in sums:
            if math.isfinite(value):
                yield value
            else:
                non_finite += value

    with progress_bar(progress, n) as bar:
        total = math.fsum(finite(chunk_sums(func, a, b, n, size, bar, bool(correctly_rounded))))
    return total if non_finite == 0.0 else total + non_finite


def chunk_sums(
    func: Callable[[FloatArray], npt.ArrayLike],
    a: float,
    b: float,
    n: int,
    size: int,
    bar: ProgressBar,
    correctly_rounded: bool,
) -> Iterator[float]:
    """The weighted sums of func over the chunks of size nodes, in order.

    The buffers for the nodes and weights on [a, b] are made once and
    reused; what func makes goes with each chunk.
    """
    t, w = np.empty(min(size, n)), np.empty(min(size, n))
    for first in range(0, n, size):
        count = min(size, n - first)
        chunk_t, chunk_w = t[:count], w[:count]
        _ext.gauss_legendre_into(n, first, a, b, chunk_t, chunk_w, correctly_rounded)
        yield float(np.sum(chunk_w * values_of(func, chunk_t)))
        bar.update(count)


def values_of(func: Callable[[FloatArray], npt.ArrayLike], t: FloatArray) -> npt.NDArray[typing.Any]:
    """func at the nodes t, checked: real numbers, one per node or one for all."""
    values = np.asarray(func(t))
    if values.dtype.kind == "c":
        raise TypeError("func returned complex values: integrate the real and imaginary parts separately")
    if values.dtype.kind not in "biuf":
        raise TypeError(f"func must return real numbers, not an array of dtype {values.dtype}")
    if values.shape not in ((), t.shape):
        raise ValueError(
            f"func must return one value per node, an array of the shape {t.shape} of its "
            f"argument (or a single number), not one of shape {values.shape}"
        )
    return values


class NoProgressBar:
    def update(self, n: int) -> None:
        pass


def progress_bar(progress: bool, n: int) -> contextlib.AbstractContextManager[ProgressBar]:
    """A tqdm bar counting the nodes done, where asked for and installed.

    tqdm's context manager closes the bar however the integration ends,
    Ctrl-C included.
    """
    if progress:
        try:
            from tqdm.auto import tqdm  # type: ignore[import-untyped, unused-ignore]
        except ImportError:
            warnings.warn(
                "progress=True needs tqdm (pip install 'quorix[progress]'): integrating without a progress bar",
                stacklevel=3,
            )
        else:
            bar: contextlib.AbstractContextManager[ProgressBar] = tqdm(
                total=n, unit="node", unit_scale=True, desc="quorix.integrate"
            )
            return bar
    return contextlib.nullcontext(NoProgressBar())
