"""Gauss–Legendre rules and integrals on Dask: made where they are computed.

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

Two forms:

- roots_legendre(n, chunks): the rule as two Dask arrays, for any
  computation Dask arrays allow. Its graph has a few tasks a block, so the
  number of blocks is bounded (MAX_BLOCKS); the largest rules need larger
  blocks than the default.
- integrate(func, a, b, n): the integral, as quorix.integrate computes it,
  in a bounded number of tasks that each integrate a long run of the rule
  a chunk at a time: any n up to 2**53 - 1, in bounded memory a task, the
  tasks' sums added exactly (the same bits as quorix.integrate).

The module needs Dask (``pip install 'quorix[dask]'``); it is imported on
demand, not with quorix.
"""

import itertools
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
from dask.delayed import Delayed, delayed  # noqa: E402

from ._exact_sum import ExactSum  # noqa: E402
from ._integrate import Problem  # noqa: E402
from ._interval import FloatArray  # noqa: E402
from ._legendre import scipy_order  # noqa: E402
from ._orders import integer, slice_order  # noqa: E402
from ._slices import rule_slice  # noqa: E402

__all__ = ["MAX_BLOCKS", "DEFAULT_TASKS", "integrate", "roots_legendre"]

# The most blocks of a rule as Dask arrays. A block costs a few tasks in
# every computation on the arrays and kilobytes while its graph is built:
# 10**5 blocks take seconds to build ((w * x).sum() over them, 533,337
# tasks, took 2.3 s on the 15-core development machine while it was shared)
# and more for a scheduler to take in; 10**13 nodes at the default blocks
# (596,047 of them) took 15 s and 1.9 GiB before any work, and the largest
# order ran out of memory. At the default 128 MiB blocks (2**24 nodes) the limit
# admits rules of up to 1.6 * 10**12 nodes; beyond, larger blocks or
# integrate.
MAX_BLOCKS = 100_000

# The tasks of integrate unless the caller says otherwise: enough to keep
# a large cluster busy and to lose little when a worker is lost (its
# task is computed again), few enough for the scheduler to take in at once.
DEFAULT_TASKS = 1000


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
    task runs.

    The order is read as quorix.roots_legendre reads it (ValueError for 0);
    orders up to 2**53 - 1 have a rule (ValueError beyond). ValueError for
    blocks of length 0, and for more than MAX_BLOCKS blocks, a graph too
    large to build: larger blocks, or quorix.dask.integrate for a sum.
    """
    n = slice_order(scipy_order(n), least=1)
    lengths = block_lengths(n, chunks)
    exact = bool(correctly_rounded)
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


def block_lengths(n: int, chunks: typing.Any) -> tuple[int, ...]:
    """The lengths of the blocks of a rule of n nodes in Dask's reading of
    chunks, refused before they are listed where there would be more than
    MAX_BLOCKS of them.

    Dask lists every block length, which for 2**53 - 1 nodes at the default
    blocks is 5 * 10**8 numbers: so the length of a block is first found on
    a shorter rule, one with more nodes than a block (a block length below
    the probe's length is not cut by it), each probe listing at most 2**20
    blocks.
    """
    if not isinstance(chunks, tuple | list):
        for probe in (2**20, 2**40, 2**60):
            (lengths,) = dask_lengths(chunks, min(n, probe))
            if lengths[0] < probe or probe >= n:
                break
        blocks = -(-n // lengths[0])
        if blocks > MAX_BLOCKS:
            raise ValueError(too_many_blocks(n, blocks, chunks))
    (lengths,) = dask_lengths(chunks, n)
    if len(lengths) > MAX_BLOCKS:
        raise ValueError(too_many_blocks(n, len(lengths), chunks))
    return lengths


def dask_lengths(chunks: typing.Any, n: int) -> tuple[tuple[int, ...]]:
    try:
        return typing.cast(
            tuple[tuple[int, ...]],
            normalize_chunks(chunks, shape=(n,), dtype=np.float64),  # type: ignore[no-untyped-call]
        )
    except ZeroDivisionError:
        # Dask's answer to a block length of 0.
        raise ValueError(f"block lengths must be positive, got chunks={chunks!r}") from None


def too_many_blocks(n: int, blocks: int, chunks: typing.Any) -> str:
    return (
        f"the {n}-point rule in blocks of chunks={chunks!r} has {blocks} blocks, more than the "
        f"{MAX_BLOCKS} (quorix.dask.MAX_BLOCKS) whose graph can be built: give blocks of at least "
        f"{-(-n // MAX_BLOCKS)} nodes, or integrate with quorix.dask.integrate, whose graph does "
        "not grow with n"
    )


def rule_block(
    n: int, correctly_rounded: bool, block_info: dict[typing.Any, typing.Any] | None = None
) -> FloatArray:
    """The block of the rule that Dask asks for, as rows x and w."""
    assert block_info is not None
    start, stop = block_info[None]["array-location"][1]
    block = np.empty((2, stop - start))
    rule_slice(n, start, stop, out=(block[0], block[1]), correctly_rounded=correctly_rounded)
    return block


def integrate(
    func: typing.Callable[..., typing.Any],
    a: float | complex,
    b: float | complex,
    n: typing.SupportsIndex,
    *,
    args: tuple[typing.Any, ...] = (),
    chunk: typing.SupportsIndex | None = None,
    tasks: typing.SupportsIndex | None = None,
    correctly_rounded: bool = True,
) -> Delayed:
    """quorix.integrate(func, a, b, n, args=args, chunk=chunk,
    correctly_rounded=correctly_rounded) as a Dask computation: a Delayed
    whose compute() gives the same value, bit for bit.

    The rule's n nodes are cut into ``tasks`` runs (DEFAULT_TASKS at most
    by default, fewer where there are fewer chunks; at most MAX_BLOCKS),
    each a whole number of chunks. Each task integrates its run a chunk at a
    time where it runs, in the memory of a few chunks, and returns its sum
    exactly (an integer count of 2**-1074 per part, quorix._exact_sum); one
    last task adds them and rounds once. So the graph has tasks + 1 tasks
    whatever n is, for any n up to 2**53 - 1, and the result does not
    depend on how the runs were shared among workers, nor on a task computed
    again after its worker was lost. func, args and the values travel to
    the workers by pickle (Dask's cloudpickle takes lambdas and closures).
    """
    problem = Problem.read(func, a, b, n, args, chunk, correctly_rounded)
    chunks = -(-problem.n // problem.size)
    most = DEFAULT_TASKS if tasks is None else integer(tasks, "tasks")
    if not 1 <= most <= MAX_BLOCKS:
        raise ValueError(f"tasks must lie in [1, {MAX_BLOCKS}], got {most}")
    count = min(chunks, most)
    # Task i has chunks [i chunks / count, (i + 1) chunks / count).
    cuts = [min(i * chunks // count * problem.size, problem.n) for i in range(count + 1)]
    token = tokenize(problem)
    parts = [
        delayed(run_sum, pure=True)(problem, first, stop, dask_key_name=f"quorix-integrate-{token}-{first}")
        for first, stop in itertools.pairwise(cuts)
    ]
    return typing.cast(Delayed, delayed(total_of, pure=True)(parts))


def run_sum(problem: Problem, first: int, stop: int) -> ExactSum:
    """The exact sum over elements [first, stop) of the rule, on a worker."""
    return problem.exact_sum(first, stop)


def total_of(parts: list[ExactSum]) -> typing.Any:
    """The runs' sums added exactly, rounded once."""
    total = ExactSum()
    for part in parts:
        total.merge(part)
    return total.value()
