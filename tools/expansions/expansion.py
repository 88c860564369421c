"""The Bessel-type expansion of the Gauss-Jacobi nodes and weights, seen
from one end.

For P_n^(a,b) with N = n + (a + b + 1)/2 and eps = 1/N^2 the function
u = sin(theta/2)^(a+1/2) cos(theta/2)^(b+1/2) P_n^(a,b)(cos theta) solves
u'' + (N^2 + q) u = 0 (Szego, Orthogonal Polynomials, (4.24.2)), and a
Liouville transformation zeta(theta) maps it onto Bessel's equation of
order a (Olver, Asymptotics and Special Functions, ch. 12; Frenzen and
Wong, Canad. J. Math. 37 (1985)): u = C zeta'^(-1/2) zeta^(1/2) J_a(N zeta),
zeta = theta + sum_i eps^i zeta_i(theta), uniformly for theta in [0, pi - delta].
The k-th zero from theta = 0 is where N zeta = j_{a,k}; with psi = j_{a,k}/N,

    theta_k = psi + psi F(psi^2),  F = sum_{i=1..6} eps^i F_i(A, B; psi^2),

A = 1/4 - a^2, B = 1/4 - b^2 (tools/gen_jacobi_expansion.py writes the
F_i as polynomials in A, B and t = psi^2).

Weights. With u' at the zero (J_a'(j) = -J_{a+1}(j)), C fixed by
u ~ (theta/2)^(a+1/2) P_n(1) at theta = 0, and the Christoffel numbers
lambda_k = K 2^(a+b+1) sin(theta/2)^(2a+1) cos(theta/2)^(2b+1) / u'(theta_k)^2,
K = Gamma(n+a+1) Gamma(n+b+1) / (Gamma(n+a+b+1) n!) (Szego (15.3.5)),
everything but the Bessel data gathers into

    w_k = 2^(a+b+1) (R / N) zeta'(0)^(2a) (1 + G(psi^2))
          sin(theta_k/2)^(2a) cos(theta_k/2)^(2b) sin(psi) V,
    V = 1/(j J_{a+1}(j)^2),   1 + G = (sin theta_k / sin psi) / zeta'(theta_k),
    R = N^(2a) Gamma(n+b+1) n! / (Gamma(n+a+b+1) Gamma(n+a+1)).

R tends to 1. Its four Gamma functions have arguments N + u with
u1 = (b-a+1)/2, u2 = (1-a-b)/2, 1 - u2, 1 - u1, and Stirling's series
log Gamma(N+u) ~ (N+u-1/2) log N - N + log(2 pi)/2
+ sum_k (-1)^(k+1) B_{k+1}(u) / (k(k+1) N^k) (DLMF 5.11.8) with
B_m(1-u) = (-1)^m B_m(u) (DLMF 24.4.3) leaves only even k:

    log R = -sum_{k = 2, 4, ...} 2 (B_{k+1}(u1) + B_{k+1}(u2)) / (k (k+1) N^k).

Computing R this way, and not from four log-Gamma values of size n log n
that cancel, keeps the weights' relative accuracy at any n. The log weight
is the sum of the logarithms of the same factors, so it never leaves the
double range.

Per rule (O(1)): N as a double-double, the polynomials in t of F and G with
the powers of eps and the A^p B^q folded in, zeta'(0) and R. Per node (see
nodes() for the accuracy of each step): psi = j/N as a double-double, four
Horner evaluations (F, G, and the logarithms of the half-angle sine and
cosine), log1p, exp, pow, sin and tan; the log weight adds four logarithms
(used only where the weight leaves the double range).
"""

import math
from dataclasses import dataclass

import numpy as np

from . import double_double as dd
from . import jacobi_expansion_data as data

# pi as a sum of two doubles, for theta = pi - phi.
PI_HIGH = math.pi
PI_LOW = 1.2246467991473532e-16


@dataclass(frozen=True)
class Scale:
    """What every node of one rule and one end uses."""

    big_n: float
    big_n_low: float  # N = n + (a + b + 1)/2 = big_n + big_n_low exactly
    angle: np.ndarray  # F as a polynomial in t, constant term first
    weight: np.ndarray  # G likewise
    log_constant: float  # log of 2^(a+b+1) R zeta'(0)^(2a) / N
    constant: float  # its exponential, formed without rounding the logarithm


def folded(table, a_term, b_term, eps):
    """sum_i eps^i sum_{p,q} A^p B^q c (a polynomial in t) for one table."""
    total = np.zeros(len(table[1][(0, 0)]))
    for order in sorted(table, reverse=True):
        term = sum(np.array(series) * (a_term**p * b_term**q) for (p, q), series in table[order].items())
        total = (total + term) * eps
    return total


def bernoulli_polynomial(m, u):
    return sum(math.comb(m, j) * data.BERNOULLI[j] * u ** (m - j) for j in range(m + 1))


def log_gamma_ratio(n, a, b):
    """log R by the even terms of Stirling's series (N large beside a and b)."""
    big_n = n + (a + b + 1) / 2
    u1, u2 = (b - a + 1) / 2, (1 - a - b) / 2
    total = 0.0
    for k in range(len(data.BERNOULLI) - 2, 1, -2):
        m = k + 1
        total += -2 * (bernoulli_polynomial(m, u1) + bernoulli_polynomial(m, u2)) / (k * m * big_n**k)
    return total


def parameter_sum(a, b):
    """a + b + 1 as a double-double, exact."""
    return dd.add(dd.two_sum(a, b), (1.0, 0.0))


def power_of_two(exponent):
    """2^(hi + lo) for a double-double exponent: a rounded a + b + 1 would put
    its rounding, times log 2, into every weight."""
    return math.exp2(exponent[0]) * math.exp(math.log(2) * exponent[1])


def exact_order(n, a, b):
    """N = n + (a + b + 1)/2 as a double-double, exact: a rounded N would
    scale every psi = j/N by its rounding, and the weights, which go as
    psi^(2a+1) near the end, by 2a + 1 times that."""
    total = parameter_sum(a, b)
    return dd.add((float(n), 0.0), (total[0] / 2, total[1] / 2))


def scale(n, a, b):
    big_n, big_n_low = exact_order(n, a, b)
    eps = 1 / big_n**2
    a_term, b_term = 0.25 - a * a, 0.25 - b * b
    slope_terms = 0.0
    for order in sorted(data.SLOPE_AT_ZERO, reverse=True):
        value = sum(c * a_term**p * b_term**q for (p, q), c in data.SLOPE_AT_ZERO[order].items())
        slope_terms = (slope_terms + value) * eps
    small = log_gamma_ratio(n, a, b) + 2 * a * math.log1p(slope_terms)
    exponent = parameter_sum(a, b)
    return Scale(
        big_n,
        big_n_low,
        folded(data.ANGLE, a_term, b_term, eps),
        folded(data.WEIGHT, a_term, b_term, eps),
        exponent[0] * math.log(2) + small - math.log(big_n),
        # 1/N = (1/N_hi)(1 - N_lo/N_hi), to first order.
        power_of_two(exponent) * math.exp(small - big_n_low / big_n) / big_n,
    )


def horner(coefficients, t):
    acc = np.zeros_like(t)
    for c in coefficients[::-1]:
        acc = acc * t + c
    return acc


@dataclass(frozen=True)
class EndNodes:
    phi: np.ndarray  # angle from this end
    w: np.ndarray
    log_w: np.ndarray


def quotient(j_high, j_low, big_n, big_n_low):
    """psi = j/N as a double-double: the high part rounded, the low part the
    remainder j - high N (its main part exact by Dekker's product), over N."""
    high = j_high / big_n
    p, e = dd.two_prod(high, big_n)
    return high, (((j_high - p) - e) + (j_low - high * big_n_low)) / big_n


def nodes(n, a, b, j_high, j_low, v):
    """The nodes of the zeros j of J_a (a double-double; V = 1/(j J_{a+1}(j)^2)),
    seen from the end of parameter a.

    The weight's factors sin(phi/2)^(2a) cos(phi/2)^(2b) turn a relative error
    d in phi into 2a d, and a rounded sine, power by power, into as much; so
    they are formed as (psi/2)^(2a) of the high part of psi (a halving, exact)
    times the exponential of small terms: 2a log1p of phi/psi - 1 (with psi's
    low part), and 2a log(sin(phi/2)/(phi/2)) + 2b log cos(phi/2) from their
    series in phi^2 (absolute errors of an ulp of values below 0.35). What is
    left is the rounding of pow, exp, sin and of the constants.
    """
    s = scale(n, a, b)
    psi, psi_low = quotient(j_high, j_low, s.big_n, s.big_n_low)
    t = psi * psi
    f = horner(s.angle, t)
    phi = (psi * f + psi_low * (1 + f)) + psi
    g = horner(s.weight, t)
    u = phi * phi
    stretch = np.log1p(f + psi_low / psi * (1 + f))  # log(phi / psi) with psi exact
    small = 2 * a * (stretch + horner(data.LOG_SINC_HALF, u)) + 2 * b * horner(data.LOG_COS_HALF, u)
    sin_psi = np.sin(psi)
    sine_low = psi_low / np.tan(psi)  # log(sin(psi + psi_low) / sin(psi))
    w = s.constant * (1 + g) * (psi / 2) ** (2 * a) * np.exp(small + sine_low) * sin_psi * v
    log_w = (
        s.log_constant
        + np.log1p(g)
        + 2 * a * np.log(psi / 2)
        + small
        + sine_low
        + np.log(sin_psi)
        + np.log(v)
    )
    return EndNodes(phi, w, log_w)


def angle_from_pi(phi):
    return (PI_HIGH - phi) + PI_LOW
