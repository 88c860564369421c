"""Gauss rules from a three-term recurrence, in MPFR arithmetic, each node
checked to be the zero of its index.

Let p^_j be the orthonormal polynomials of the weight function scaled to
mass 1: with s_j = sqrt(b_j) of the monic recurrence (recurrence.py),

    s_{j+1} p^_{j+1}(x) = (x - a_j) p^_j(x) - s_j p^_{j-1}(x),   p^_0 = 1.

The n nodes are the zeros of p^_n. Each is found by Newton's method on
p^_n, whose value and derivative (the recurrence differentiated) cost O(n),
from the eigenvalue of the Jacobi matrix (diagonal a_j, off-diagonal s_j)
computed in double precision (Golub and Welsch, Math. Comp. 23 (1969)):
that start is within a few 10^-16 of the zero times the spread of the
nodes, far inside Newton's basin, so each node takes four evaluations at
200 bits. The weight is the Christoffel number

    w_k = h_0 / sum_{j<n} p^_j(x_k)^2

(Szego, Orthogonal Polynomials, (3.4.8)): a sum of positive terms, so it
has the relative accuracy of the working precision however small w_k is,
and its logarithm log h_0 - log sum never leaves the double range.

Index check. The sequence p^_0(x), ..., p^_{n-1}(x) is a Sturm sequence:
its number of sign changes is the number of zeros of p^_{n-1} above x
(Szego, Theorem 3.3.1 and its proof). The zeros of p^_{n-1} interlace
those of p^_n strictly, one between each two neighbours, so at the k-th
zero of p^_n counted from the left there are exactly n - k of them above.
The evaluation that takes Newton's last step counts these changes; a node
whose count is not n - k (Newton gone to a neighbour, two starts on one
zero) is refused. A zero of p^_{n-1} is never near a zero of p^_n, so the
count is decided by the working precision with room to spare.

Cost: four or five evaluations of n recurrence steps (value, derivative,
sum and sign) per node, about 1 us a step in gmpy2 at 200 bits, so some
4 n^2 us for a whole rule in one process: 4.1 s for n = 1000 with Jacobi
parameters (0.9, -0.1) and 2.5 s for Hermite (symmetric weights polish
only the nodes above 0), measured on a loaded machine; a minute at
n = 4000. Rules of more than SERIAL_NODES nodes are shared among processes.
"""

import itertools
import math
import os
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass

import gmpy2
import numpy as np
import scipy.linalg
from gmpy2 import mpfr

from .errors import GeneratorError, require
from .recurrence import log_mass

DEFAULT_BITS = 200
MAX_NEWTON_STEPS = 60
# Rules with more nodes than this are polished in several processes.
SERIAL_NODES = 400


@dataclass(frozen=True)
class GaussRule:
    """Nodes ascending, weights and their natural logarithms, as mpfr of the working precision."""

    nodes: list
    weights: list
    log_weights: list
    bits: int


@dataclass(frozen=True)
class Orthonormal:
    """The recurrence of p^_j as p^_{j+1} = (x - a_j) c_j p^_j - d_j p^_{j-1}, j = 0..n-1,
    c_j = 1 / s_{j+1}, d_j = s_j / s_{j+1}, at the working precision."""

    a: list
    c: list
    d: list
    bits: int


def orthonormal(recurrence, n, bits):
    with gmpy2.context(gmpy2.get_context(), precision=bits):
        s = [gmpy2.sqrt(mpfr(b)) for b in recurrence.b[: n + 1]]
        return Orthonormal(
            [mpfr(a) for a in recurrence.a[:n]],
            [1 / s[j + 1] for j in range(n)],
            [s[j] / s[j + 1] for j in range(n)],
            bits,
        )


@dataclass(frozen=True)
class Evaluation:
    value: object  # p^_n(x)
    slope: object  # p^_n'(x)
    sum_of_squares: object  # sum_{j<n} p^_j(x)^2
    sign_changes: int  # in p^_0(x), ..., p^_{n-1}(x)


def evaluate(poly, x):
    """p^_n and its derivative at x, the sum of squares and the sign changes below p^_n.

    A p^_j that is exactly 0 leaves its neighbours of opposite signs, so
    skipping it counts the changes right.
    """
    p_prev, p = mpfr(0), mpfr(1)
    dp_prev, dp = mpfr(0), mpfr(0)
    total = mpfr(0)
    changes = 0
    negative = False
    for a, c, d in zip(poly.a, poly.c, poly.d, strict=True):
        total += p * p
        if p and (p < 0) != negative:
            changes += 1
            negative = not negative
        shifted = x - a
        p_prev, p, dp_prev, dp = p, shifted * p * c - d * p_prev, dp, (shifted * dp + p) * c - d * dp_prev
    return Evaluation(p, dp, total, changes)


def polish(poly, start, index, n):
    """The zero of p^_n of index (1 = leftmost) by Newton's method from start, and
    the evaluation at the last iterate; refused unless it is that zero."""
    with gmpy2.context(gmpy2.get_context(), precision=poly.bits):
        x = mpfr(start)
        for _ in range(MAX_NEWTON_STEPS):
            at = evaluate(poly, x)
            step = at.value / at.slope
            x -= step
            if abs(step) <= gmpy2.exp2(10 - poly.bits) * (1 + abs(x)):
                check_index(at, index, n, x)
                return x, at
    raise GeneratorError(f"Newton's method did not converge to node {index} of {n} from {start!r}")


def check_index(at, index, n, x):
    require(
        at.sign_changes == n - index,
        f"the zero found at {float(x)!r} is number {n - at.sign_changes} of {n} from the left, not {index}",
    )


def starts(recurrence, n):
    """The eigenvalues of the Jacobi matrix in double precision, ascending."""
    if n == 1:
        return [float(recurrence.a[0])]
    diagonal = np.array([float(a) for a in recurrence.a[:n]])
    off = np.sqrt(np.array([float(b) for b in recurrence.b[1:n]]))
    return scipy.linalg.eigvalsh_tridiagonal(diagonal, off).tolist()


def polish_all(task):
    poly, n, items = task
    out = []
    for index, start in items:
        x, at = polish(poly, start, index, n)
        out.append((index, x, at.sum_of_squares))
    return out


def gauss_rule(recurrence, n, bits=DEFAULT_BITS, jobs=None):
    """The n-point Gauss rule of the recurrence's weight function, checked.

    jobs: processes for the Newton polishing (default: one up to SERIAL_NODES
    nodes, else up to six).
    """
    require(n >= 1, f"a Gauss rule has at least one node, not {n}")
    poly = orthonormal(recurrence, n, bits)
    guesses = starts(recurrence, n)
    # For an even weight only the nodes above 0 are polished; the others
    # are their mirror images, and the centre of an odd rule is 0 exactly.
    first = n // 2 + 1 if recurrence.symmetric else 1
    items = [(index, guesses[index - 1]) for index in range(first, n + 1)]
    if recurrence.symmetric and n % 2:
        items = items[1:]
    if jobs is None:
        jobs = 1 if len(items) <= SERIAL_NODES else min(6, os.cpu_count() or 1)
    if jobs == 1:
        results = [polish_all((poly, n, items))]
    else:
        with ProcessPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(polish_all, [(poly, n, items[i::jobs]) for i in range(jobs)]))
    found = {index: (x, total) for result in results for index, x, total in result}
    with gmpy2.context(gmpy2.get_context(), precision=bits):
        if recurrence.symmetric:
            if n % 2:
                found[n // 2 + 1] = (mpfr(0), evaluate(poly, mpfr(0)).sum_of_squares)
            for index in range(1, n // 2 + 1):
                x, total = found[n + 1 - index]
                found[index] = (-x, total)
        nodes = [found[index][0] for index in range(1, n + 1)]
        totals = [found[index][1] for index in range(1, n + 1)]
        require(all(a < b for a, b in itertools.pairwise(nodes)), "the nodes are not strictly ascending")
        christoffel = sum(1 / t for t in totals)
        require(
            abs(christoffel - 1) < gmpy2.exp2(24 - bits) * n,
            f"the weights sum to {float(christoffel)!r} times the mass, not 1",
        )
        log_h0 = log_mass(recurrence)
        h0 = gmpy2.exp(log_h0)
        weights = [h0 / t for t in totals]
        log_weights = [log_h0 - gmpy2.log(t) for t in totals]
    return GaussRule(nodes, weights, log_weights, bits)


def digits_to_bits(digits):
    return math.ceil(digits * math.log2(10))
