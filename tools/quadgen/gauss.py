"""Gauss rules from a three-term recurrence in high precision, each node
checked to be the zero of its index.

Let p^_j be the orthonormal polynomials of the weight function scaled to
mass 1: with s_j = sqrt(b_j) of the monic recurrence (recurrence.py),

    s_{j+1} p^_{j+1}(x) = (x - a_j) p^_j(x) - s_j p^_{j-1}(x),   p^_0 = 1.

The n nodes are the zeros of p^_n. Each is found by Newton's method on
p^_n, whose value and derivative (the recurrence differentiated) cost O(n),
from the eigenvalue of the Jacobi matrix (diagonal a_j, off-diagonal s_j)
computed in double precision (Golub and Welsch, Math. Comp. 23 (1969)):
that start is within a few 10^-16 of the zero times the spread of the
nodes, far inside Newton's basin, so each node takes three or four
evaluations. The weight is the Christoffel number

    w_k = h_0 / sum_{j<n} p^_j(x_k)^2

(Szego, Orthogonal Polynomials, section 3.4): a sum of positive terms, so it
has the relative accuracy of the working precision however small w_k is,
and its logarithm log h_0 - log sum never leaves the double range.

Index check. The sequence p^_0(x), ..., p^_{n-1}(x) is a Sturm sequence:
its number of sign changes is the number of zeros of p^_{n-1} above x
(Szego, section 3.3, with the interlacing). The zeros of p^_{n-1} interlace
those of p^_n strictly, one between each two neighbours, so at the k-th
zero of p^_n counted from the left there are exactly n - k of them above.
The evaluation that takes Newton's last step counts these changes; a node
whose count is not n - k (Newton gone to a neighbour, two starts on one
zero) is refused. A zero of p^_{n-1} is never near a zero of p^_n, so the
count is decided by the working precision with room to spare.

Arithmetic. The recurrence runs on Python integers in floating point with
one shared exponent: x, a_j, c_j = 1/s_{j+1} and d_j = s_j/s_{j+1} are
integers over 2^F, and p^_{j-1}, p^_j and their derivatives are integers
times one power of two, rescaled whenever the largest of them leaves
[2^(F-32), 2^(F+32)); the sum of squares follows with twice the exponent.
So the values keep about F - 32 bits relative to the largest of them
whatever their size (the orthonormal values reach e^3000 at the largest
Hermite nodes of n = 3000). F is the requested precision plus 32 bits.
(gmpy2's MPFR numbers, faster per operation, leak their memory in the
toolchain's gmpy2 2.2.1 under Python 3.14: 1.7 GB for one rule of 1000
nodes.)

Cost: three or four evaluations of n recurrence steps per node at well
under 1 us a step, so some 3 n^2 us for a whole rule in one process
(symmetric weights polish only the nodes above 0, about 2 n^2 us); see
docs/dev/generators.md for measured times. Rules of more than SERIAL_NODES nodes are shared among
processes.
"""

import itertools
import math
import os
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass
from fractions import Fraction

import mpmath
import numpy as np
import scipy.linalg

from .errors import GeneratorError, require
from .recurrence import log_mass

DEFAULT_BITS = 200
GUARD_BITS = 32
MAX_NEWTON_STEPS = 60
# Rules with more nodes than this are polished in several processes.
SERIAL_NODES = 400


@dataclass(frozen=True)
class GaussRule:
    """Nodes ascending, weights and their natural logarithms, as mpf."""

    nodes: list
    weights: list
    log_weights: list


@dataclass(frozen=True)
class Orthonormal:
    """p^_{j+1} = (x - a_j) c_j p^_j - d_j p^_{j-1}, j = 0..n-1: a_j, c_j and d_j as
    integers over 2^fraction_bits."""

    a: list
    c: list
    d: list
    fraction_bits: int
    bits: int


def fixed(value, fraction_bits):
    """A Fraction as the (Python) integer nearest value * 2^fraction_bits."""
    return int(round(value * 2**fraction_bits))


def orthonormal(recurrence, n, bits=DEFAULT_BITS):
    f = bits + GUARD_BITS
    # s_j * 2^f, truncated: off by less than 2^-f.
    s = [math.isqrt(math.floor(b * 4**f)) for b in recurrence.b[: n + 1]]
    return Orthonormal(
        [fixed(a, f) for a in recurrence.a[:n]],
        [(1 << 2 * f) // s[j + 1] for j in range(n)],
        [(s[j] << f) // s[j + 1] for j in range(n)],
        f,
        bits,
    )


@dataclass(frozen=True)
class Evaluation:
    value: int  # p^_n(x) times the shared power of two
    slope: int  # p^_n'(x), likewise
    # sum_{j<n} p^_j(x)^2 as the integers (mantissa, exponent): integers and
    # not an mpf, which a pickle between processes would round to 53 bits.
    sum_of_squares: tuple
    sign_changes: int  # in p^_0(x), ..., p^_{n-1}(x)


def evaluate(poly, x):
    """p^_n and its derivative at x (an integer over 2^F), the sum of squares and
    the sign changes below p^_n.

    A p^_j that is exactly 0 leaves its neighbours of opposite signs, so
    skipping it counts the changes right.
    """
    f = poly.fraction_bits
    high, low = f + GUARD_BITS, f - GUARD_BITS
    p_prev, p, dp_prev, dp = 0, 1 << f, 0, 0
    total, exponent = 0, 0  # the values are the integers times 2^(exponent - f)
    changes, negative = 0, False
    for a, c, d in zip(poly.a, poly.c, poly.d, strict=True):
        total += p * p
        if p and (p < 0) != negative:
            changes += 1
            negative = not negative
        shifted = x - a
        p_prev, p, dp_prev, dp = (
            p,
            (((shifted * p) >> f) * c >> f) - ((d * p_prev) >> f),
            dp,
            ((((shifted * dp) >> f) + p) * c >> f) - ((d * dp_prev) >> f),
        )
        size = max(p.bit_length(), dp.bit_length())
        if size > high:
            shift = size - f
            p_prev, p, dp_prev, dp, total = (
                p_prev >> shift,
                p >> shift,
                dp_prev >> shift,
                dp >> shift,
                total >> 2 * shift,
            )
            exponent += shift
        elif size < low:
            shift = f - size
            p_prev, p, dp_prev, dp, total = (
                p_prev << shift,
                p << shift,
                dp_prev << shift,
                dp << shift,
                total << 2 * shift,
            )
            exponent -= shift
    return Evaluation(p, dp, (total, 2 * (exponent - f)), changes)


def polish(poly, start, index, n):
    """The zero of p^_n of index (1 = leftmost) by Newton's method from start (a
    float, or an integer over 2^F), as an integer over 2^F, and the evaluation at
    the last iterate; refused unless it is that zero."""
    f = poly.fraction_bits
    x = start if isinstance(start, int) else fixed(Fraction(start), f)
    for _ in range(MAX_NEWTON_STEPS):
        at = evaluate(poly, x)
        step = (at.value << f) // at.slope
        x -= step
        if abs(step) <= ((1 << f) + abs(x)) >> (poly.bits - 10):
            check_index(at, index, n, x, f)
            return x, at
    raise GeneratorError(f"Newton's method did not converge to node {index} of {n} from {start!r}")


def check_index(at, index, n, x, fraction_bits):
    require(
        at.sign_changes == n - index,
        f"the zero found at {x / 2**fraction_bits!r} is number {n - at.sign_changes} of {n} "
        f"from the left, not {index}",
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
    return [(index, *polish(poly, start, index, n)) for index, start in items]


def to_mpf(mantissa, exponent):
    """mantissa * 2^exponent as an mpf, exactly."""
    with mpmath.workprec(max(mantissa.bit_length(), 53)):
        return mpmath.ldexp(mpmath.mpf(mantissa), exponent)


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
    first = n // 2 + 1 + n % 2 if recurrence.symmetric else 1
    items = [(index, guesses[index - 1]) for index in range(first, n + 1)]
    if jobs is None:
        jobs = 1 if len(items) <= SERIAL_NODES else min(6, os.cpu_count() or 1)
    if jobs == 1:
        results = [polish_all((poly, n, items))]
    else:
        with ProcessPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(polish_all, [(poly, n, items[i::jobs]) for i in range(jobs)]))
    found = {index: (x, at.sum_of_squares) for result in results for index, x, at in result}
    if recurrence.symmetric:
        if n % 2:
            found[n // 2 + 1] = (0, evaluate(poly, 0).sum_of_squares)
        for index in range(1, n // 2 + 1):
            x, total = found[n + 1 - index]
            found[index] = (-x, total)
    nodes = [found[index][0] for index in range(1, n + 1)]
    require(all(a < b for a, b in itertools.pairwise(nodes)), "the nodes are not strictly ascending")
    totals = [to_mpf(*found[index][1]) for index in range(1, n + 1)]
    with mpmath.workprec(bits + GUARD_BITS):
        christoffel = mpmath.fsum(1 / t for t in totals)
        require(
            abs(christoffel - 1) < mpmath.mpf(2) ** (24 - bits) * n,
            f"the weights sum to {mpmath.nstr(christoffel, 20)} times the mass, not 1",
        )
        log_h0 = log_mass(recurrence)
        h0 = mpmath.exp(log_h0)
        weights = [h0 / t for t in totals]
        log_weights = [log_h0 - mpmath.log(t) for t in totals]
    return GaussRule([to_mpf(x, -poly.fraction_bits) for x in nodes], weights, log_weights)


def digits_to_bits(digits):
    return math.ceil(digits * math.log2(10))
