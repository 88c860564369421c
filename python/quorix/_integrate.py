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
then added exactly and rounded once (quorix._exact_sum): the result is the
correctly rounded sum of the chunk sums, so it loses nothing as the number
of chunks grows, which a running total would (its error grows with the
number of additions), and it does not depend on the order of the chunks,
nor on how they are shared among the processes of quorix.dask.integrate.
"""

import contextlib
import dataclasses
import typing
import warnings
from collections.abc import Callable, Iterator
from typing import Any, SupportsIndex

import numpy as np
import numpy.typing as npt

from . import _ext
from ._errors import not_callable, not_positive
from ._exact_sum import ExactSum
from ._interval import FloatArray
from ._orders import integer, slice_order
from ._segment import read_bounds, segment_rule

# Nodes per chunk unless the caller says otherwise: 8 MiB for each array of
# a chunk. Smaller chunks pay for each parallel region of the rule; larger
# ones leave the caches for memory in the passes over the arrays.
DEFAULT_CHUNK = 2**20


class ProgressBar(typing.Protocol):
    def update(self, n: int) -> object: ...


def integrate(
    func: Callable[..., npt.ArrayLike],
    a: float | complex,
    b: float | complex,
    n: SupportsIndex,
    *,
    args: tuple[Any, ...] = (),
    chunk: SupportsIndex | None = None,
    progress: bool = False,
    correctly_rounded: bool = True,
) -> Any:
    """The n-point Gauss–Legendre approximation of the integral of func over [a, b].

    func is called as func(x, *args) with x a 1-D float64 array of nodes in
    [a, b], as by scipy.integrate.fixed_quad, and returns their values: an
    array of shape (..., len(x)), its last axis the nodes (an integrand
    with values of any shape), or one number for all of them; real or
    complex. The result has the shape of the values less their last axis:
    a float or complex for one value per node, else an array. Each call gets
    a new array x, which func may keep.

    The rule is made and summed ``chunk`` nodes at a time (2**20 by
    default), so the memory needed does not depend on n; n may be as large
    as 2**53 - 1. For a > b the integral is that from a to b, the negative
    of that from b to a. With complex bounds the integral is taken along
    the segment from a to b, as SciPy's fixed_quad takes it, and is complex.

    The chunks' sums are added exactly and rounded once, so the result does
    not lose digits however many chunks there are. ``progress=True`` shows
    a progress bar (needs tqdm, the ``progress`` extra). Ctrl-C stops the
    integration within one chunk, with KeyboardInterrupt. The rule is
    gauss_legendre's: mapped from the correctly rounded rule, or with
    ``correctly_rounded=False`` from the fast rule.
    """
    problem = Problem.read(func, a, b, n, args, chunk, correctly_rounded)
    with progress_bar(progress, problem.n) as bar:
        return problem.exact_sum(0, problem.n, bar).value()


@dataclasses.dataclass(frozen=True)
class Problem:
    """An integral by the n-point rule, its arguments checked, summed a
    chunk of `size` nodes at a time."""

    func: Callable[..., npt.ArrayLike]
    args: tuple[Any, ...]
    a: float | complex
    b: float | complex
    n: int
    size: int
    correctly_rounded: bool

    @classmethod
    def read(
        cls,
        func: Callable[..., npt.ArrayLike],
        a: object,
        b: object,
        n: SupportsIndex,
        args: tuple[Any, ...],
        chunk: SupportsIndex | None,
        correctly_rounded: bool,
    ) -> Problem:
        lower, upper = read_bounds(a, b)
        order = slice_order(n, least=1)
        size = DEFAULT_CHUNK if chunk is None else integer(chunk, "chunk")
        if size < 1:
            raise not_positive("chunk", size)
        if not callable(func):
            raise not_callable(func)
        return cls(func, args, lower, upper, order, size, bool(correctly_rounded))

    def exact_sum(self, first: int, stop: int, bar: ProgressBar | None = None) -> ExactSum:
        """The sum over elements [first, stop) of the rule, exact: each
        chunk's sum added without rounding (bar counts the nodes done)."""
        total = ExactSum()
        for count, value in self.chunk_sums(first, stop):
            total.add(value)
            if bar is not None:
                bar.update(count)
        return total

    def chunk_sums(self, first: int, stop: int) -> Iterator[tuple[int, npt.NDArray[Any]]]:
        """For each chunk of elements [first, stop) of the rule, in order:
        its number of nodes and its weighted sum of the values of func.

        The weights' buffer is made once; the nodes are a new array for
        every chunk, handed to func, which may keep it.
        """
        w = np.empty(min(self.size, stop - first))
        for start in range(first, stop, self.size):
            count = min(self.size, stop - start)
            t, tw = self.nodes(start, count, w[:count])
            values = values_of(self.func(t, *self.args), count)
            # C order puts the last axis, the nodes, contiguous in memory:
            # NumPy sums a contiguous axis pairwise, while along a strided
            # one it would add the terms one by one.
            yield count, np.sum(np.multiply(tw, values, order="C"), axis=-1)

    def nodes(self, first: int, count: int, w: FloatArray) -> tuple[npt.NDArray[Any], npt.NDArray[Any]]:
        """Elements [first, first + count) of the rule on [a, b], or on the
        segment from a to b for complex bounds: a new node array, and the
        weights (in w for real bounds)."""
        t = np.empty(count)
        if isinstance(self.a, float) and isinstance(self.b, float):
            _ext.gauss_legendre_into(self.n, first, self.a, self.b, t, w, self.correctly_rounded)
            return t, w
        # The ends of the real rule's map: the correctly rounded end gaps, or
        # the fast end angles.
        if self.correctly_rounded:
            _ext.legendre_end_gaps_into(self.n, first, t, w)
        else:
            _ext.legendre_end_angles_into(self.n, first, t, w, False)
        # Elements before n // 2 of the whole rule are measured from -1.
        split = min(max(self.n // 2 - first, 0), count)
        return segment_rule(t, split, w, complex(self.a), complex(self.b), end_gaps=self.correctly_rounded)


def values_of(values: npt.ArrayLike, count: int) -> npt.NDArray[Any]:
    """The values func returned for count nodes, checked: numbers, real or
    complex, one per node along the last axis, or one for all of them."""
    array = np.asarray(values)
    if array.dtype.kind not in "biufc":
        raise TypeError(f"func must return numbers, not an array of dtype {array.dtype}")
    if array.ndim > 0 and array.shape[-1] != count:
        raise ValueError(
            f"func must return one value per node along the last axis, an array of shape (..., {count}) "
            f"for {count} nodes (or a single number), not one of shape {array.shape}"
        )
    return array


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
