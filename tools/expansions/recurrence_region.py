"""Small orders of the Gauss-Jacobi model: Newton's method on the
three-term recurrence, O(n) per node, O(n^2) for the rule.

Near x = 1 a node is y = 1 - x = 2 sin^2(theta/2) ~ j^2/(2 N^2), and its
angle keeps its relative accuracy only if y does. The recurrence in x,
(x - a_j) p_j - ..., holds each diagonal term to an absolute 10^-16, which
moves the eigenvalues of the Jacobi matrix, and so y, by as much: 10^-12
in the angle of the first node of order 100. So the recurrence runs in y,
with x - a_j = (1 - a_j) - y, in double-double (double_double.py): the
coefficients 1 - a_j and the orthonormal ones come from the exact rational
recurrence (tools/quadgen/recurrence.py) rounded once to double-doubles,
as the C++ would tabulate or compute them. The nodes with x < 0 are those
of (beta, alpha) reflected, P_n^(a,b)(-x) = (-1)^n P_n^(b,a)(x) (DLMF
18.6.1), so each is computed from its nearer end.

Orthonormal recurrence (p^_j of the weight of mass 1, s_j = sqrt(b_j)):
s_{j+1} p^_{j+1} = (x - a_j) p^_j - s_j p^_{j-1}, p^_0 = 1; Newton's step is
p^_n / p^_n' (the derivative in double suffices for a step that is already
small), from the eigenvalues of the Jacobi matrix in double (Golub and
Welsch, Math. Comp. 23 (1969)), NEWTON_STEPS times. The weight is the
Christoffel number h_0 / sum_{j<n} p^_j(x_k)^2 (Szego, 3.4), a sum of
positive terms, with h_0 = 2^(a+b+1) B(a+1, b+1) (DLMF 18.3, Table 18.3.1).
"""

import math
from fractions import Fraction

import numpy as np
import scipy.linalg

from quadgen import recurrence

from . import double_double as dd
from .expansion import PI_HIGH, PI_LOW, parameter_sum, power_of_two

NEWTON_STEPS = 3
# The expansion in eps = 1/N^2 reaches double precision from N = SMALL_N on for
# small parameters and from N = PARAMETER_RATIO max(|alpha|, |beta|) on for
# larger ones, its terms being of size (alpha^2/N^2)^i (measured:
# docs/dev/jacobi-method.md); below, the recurrence serves.
SMALL_N = 22.0
PARAMETER_RATIO = 11.0
# The library serves the region's orders from MARCH_FROM on by its march
# along the Jacobi equation, restarted from the recurrence at the zeros
# 1, 1 + MARCH_SEGMENT, 1 + 2 MARCH_SEGMENT, ... of each end
# (core/src/families/jacobi/jacobi_march.hpp); the model has no march.
MARCH_FROM = 100
MARCH_SEGMENT = 4096


def small_n(alpha, beta):
    """The largest order served by the recurrence."""
    big_n = max(SMALL_N, PARAMETER_RATIO * max(abs(alpha), abs(beta)))
    return math.ceil(big_n - (alpha + beta + 1) / 2)


def coefficients(n, a, b):
    """Double-doubles 1 - a_j, 1/s_{j+1} and s_j/s_{j+1}, j = 0..n-1, and the
    Jacobi matrix in double."""
    rec = recurrence.jacobi(n, a, b)
    s = [dd.sqrt_of_fraction(rec.b[j]) if j else (0.0, 0.0) for j in range(n + 1)]
    s_exact = [Fraction(hi) + Fraction(lo) for hi, lo in s]
    shifted = dd.array([dd.of_fraction(1 - rec.a[j]) for j in range(n)])
    inverse = dd.array([dd.of_fraction(1 / s_exact[j + 1]) for j in range(n)])
    ratio = dd.array([dd.of_fraction(s_exact[j] / s_exact[j + 1]) for j in range(n)])
    diagonal = np.array([float(rec.a[j]) for j in range(n)])
    off = np.array([float(math.sqrt(rec.b[j])) for j in range(1, n)])
    return shifted, inverse, ratio, diagonal, off


# For large parameters the orthonormal values at the outer nodes pass 10^308
# (they are about the inverse square root of the weight over the mass): the
# values are rescaled by 2^-RESCALE_BITS, exactly, whenever one passes
# 2^RESCALE_BITS, and the sum of squares by twice as much.
RESCALE_BITS = 400


def rescale(values, total, exponent):
    big = np.abs(values[0][0]) > 2.0**RESCALE_BITS
    factor = np.where(big, 2.0**-RESCALE_BITS, 1.0)
    scaled = [(v[0] * factor, v[1] * factor) if isinstance(v, tuple) else v * factor for v in values]
    return scaled, total * factor * factor, exponent + np.where(big, RESCALE_BITS, 0)


def evaluate(coeffs, y):
    """p^_n at 1 - y (double-double), its derivative in y (double), and
    sum_{j<n} p^_j^2 as (sum, e): the sum times 2^(2e)."""
    shifted, inverse, ratio = coeffs[:3]
    zeros = np.zeros_like(y[0])
    prev, p = (zeros, zeros), (zeros + 1, zeros)
    d_prev, d = zeros, zeros
    total = zeros
    exponent = np.zeros(y[0].shape, dtype=np.int64)
    for j in range(len(shifted[0])):
        (p, prev, d, d_prev), total, exponent = rescale([p, prev, d, d_prev], total, exponent)
        total = total + p[0] * p[0]
        factor = dd.add((shifted[0][j], shifted[1][j]), dd.neg(y))
        c = (inverse[0][j], inverse[1][j])
        r = (ratio[0][j], ratio[1][j])
        nxt = dd.add(dd.mul(dd.mul(factor, p), c), dd.neg(dd.mul(r, prev)))
        d_next = (factor[0] * d - p[0]) * c[0] - r[0] * d_prev
        prev, p, d_prev, d = p, nxt, d, d_next
    return p, d, (total, exponent)


def angle(y):
    """theta = 2 asin(sqrt(y/2)) from a double-double y, with the low part's first-order term."""
    half = (y[0] / 2, y[1] / 2)
    r = np.sqrt(half[0])
    square = dd.two_prod(r, r)
    r_low = ((half[0] - square[0]) - square[1] + half[1]) / (2 * r)
    return 2 * np.arcsin(r) + 2 * r_low / np.sqrt(1 - r * r)


def side(coeffs, x_starts):
    """Nodes near x = 1 from double starts, for the coefficients of P_n^(a,b):
    angles and sums of squares."""
    y = dd.two_sum(1 - x_starts, np.zeros_like(x_starts))
    for _ in range(NEWTON_STEPS):
        value, slope, _ = evaluate(coeffs, y)
        y = dd.add(y, dd.neg((value[0] / slope, np.zeros_like(slope))))
    _, _, total = evaluate(coeffs, y)
    return angle(y), total


def digamma(x):
    """psi(x) to some 10^-9, for x > 0: enough for the first-order term below.
    psi(x) = psi(x + 1) - 1/x (DLMF 5.5.2) up to x >= 6, then
    log x - 1/(2x) - 1/(12 x^2) + 1/(120 x^4) (DLMF 5.11.2)."""
    shift = 0.0
    while x < 6:
        shift -= 1 / x
        x += 1
    return shift + math.log(x) - 1 / (2 * x) - 1 / (12 * x * x) + 1 / (120 * x**4)


def gamma_of_sum(value):
    """Gamma(hi + lo) for a double-double argument: Gamma(hi) (1 + psi(hi) lo).
    The rounding of an argument such as a + b + 2 becomes x psi(x) times as
    large in Gamma(x): 8 ulp at a + b + 2 = 6.1."""
    return math.gamma(value[0]) * math.exp(digamma(value[0]) * value[1])


def mass(a, b):
    """The mass from three Gamma values of exact arguments (each within an
    ulp or so), or None where they leave the double range."""
    exponent = parameter_sum(a, b)
    if exponent[0] + 1 >= 170:
        return None
    numerator = gamma_of_sum(dd.two_sum(a, 1.0)) * gamma_of_sum(dd.two_sum(b, 1.0))
    return power_of_two(exponent) * numerator / gamma_of_sum(dd.add(exponent, (1.0, 0.0)))


def log_mass(a, b):
    """log of the mass: of the Gamma product where it is representable, else
    of log-Gamma values, whose sum of terms of size a log a leaves an absolute
    error of some ulp of a log a (an open problem: docs/dev/jacobi-method.md)."""
    plain = mass(a, b)
    if plain is not None and plain > 0:
        return math.log(plain)
    return (a + b + 1) * math.log(2) + math.lgamma(a + 1) + math.lgamma(b + 1) - math.lgamma(a + b + 2)


def rule(n, a, b):
    """Angles descending, weights and log weights (the weights from their
    logarithms where the mass leaves the double range)."""
    coeffs = coefficients(n, a, b)
    diagonal, off = coeffs[3:]
    x = scipy.linalg.eigvalsh_tridiagonal(diagonal, off) if n > 1 else diagonal.copy()
    upper = x >= 0
    theta = np.empty(n)
    total = np.empty(n)
    exponent = np.zeros(n, dtype=np.int64)
    if upper.any():
        theta[upper], (total[upper], exponent[upper]) = side(coeffs, x[upper])
    if (~upper).any():
        phi, (total[~upper], exponent[~upper]) = side(coefficients(n, b, a), -x[~upper])
        theta[~upper] = (PI_HIGH - phi) + PI_LOW
    log_w = log_mass(a, b) - np.log(total) - 2 * exponent * math.log(2)
    h0 = mass(a, b)
    w = np.exp(log_w) if h0 is None else np.ldexp(h0 / total, -2 * exponent)
    return theta, w, log_w
