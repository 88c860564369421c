"""The total mass of each weight, the sum of the weights of every Gauss rule
for it (SciPy's `mu`):

    Jacobi     int_-1^1 (1 - x)^a (1 + x)^b dx = 2^(a+b+1) B(a+1, b+1)
    on [0, 1]  int_0^1 (1 - x)^a x^b dx        = B(a+1, b+1)
    Laguerre   int_0^inf x^a e^-x dx           = Gamma(a+1)

each the double nearest to the exact value for the double parameters given
but for a few rounding errors, +inf where it exceeds the double range and 0
where it is below it.

Gamma and the Beta function overflow long before the masses do: 2^2001
B(1001, 1001) is about 0.056. For parameters below 9 the Beta masses are
formed from math.gamma directly; beyond, from the logarithm of the mass,
with the large terms of Stirling's series cancelled symbolically rather
than in rounded arithmetic. log Gamma(1001) is 5905, so a difference of
log-Gamma values would leave about 5905 * 2^-53 = 6.6e-13 of relative
error in a mass near 0.056, where the form below keeps a few ulp of it; the
remaining error is that of exp, 2^-53 times the size of the logarithm,
which no form avoids. (Gamma of the rounded sum s = a + b + 2 would carry
psi(s) times the rounding of s, some 5 ulp per ulp of s near s = 170,
where the series takes s only in log s and its small remainder.)
"""

import math
import sys

# Gamma(x) is a double for x below about 171.62.
GAMMA_FINITE_BELOW = 171.5
# Stirling's series (DLMF 5.11.1) is used for arguments of at least this;
# its remainder after the terms in stirling_remainder is below 3e-17 there.
STIRLING_FROM = 10.0
HALF_LOG_TWO_PI = 0.5 * math.log(2.0 * math.pi)
LOG_LARGEST = math.log(sys.float_info.max)


def stirling_remainder(x: float) -> float:
    """log Gamma(x) - ((x - 1/2) log x - x + log(2 pi)/2) for x >= 10:
    sum over k of B_2k / (2k (2k - 1) x^(2k - 1)), to k = 7 (DLMF 5.11.1)."""
    y = 1.0 / (x * x)
    series = -691.0 / 360360.0 + y / 156.0
    for c in (1.0 / 1188.0, -1.0 / 1680.0, 1.0 / 1260.0, -1.0 / 360.0, 1.0 / 12.0):
        series = c + y * series
    return series / x


def exp_or_inf(log_value: float) -> float:
    return math.inf if log_value > LOG_LARGEST else math.exp(log_value)


def log_beta_mass(a: float, b: float, doubled: bool) -> float:
    """log(2^t B(a+1, b+1)), t = a + b + 1 if doubled else 0, for
    max(a, b) + 1 >= STIRLING_FROM.

    With p = a + 1, q = b + 1, s = p + q, Stirling's series gives
        log(2^(s-1) B(p, q)) = log(2 pi)/2 - log(s)/2 + (p - 1/2) log(2p/s)
                               + (q - 1/2) log(2q/s) + c(p) + c(q) - c(s),
    c the remainder: the (s - 1) log 2 of the doubling and the
    (x - 1/2) log x of the three Gamma values cancel symbolically. With
    d = (p - q)/s, 2p/s = 1 + d and 2q/s = 1 - d, and the two logarithms
    are written as
        mid log(1 - d^2) + (p - q) atanh(d),   mid = (s - 1)/2,
    two terms of at most twice the size of their sum, where the two
    logarithms themselves can be ten times larger than it.

    Where the smaller of p, q is below STIRLING_FROM its log Gamma comes
    from math.lgamma, and only the larger one, M, and s take the series:
        log Gamma(M) - log Gamma(s) = (M - 1/2) log(1 - m/s) - m log s + m
                                      + c(M) - c(s),   m = s - M.
    """
    s = a + b + 2.0
    doubling = (a + b + 1.0) * math.log(2.0)
    small, large = min(a, b) + 1.0, max(a, b) + 1.0
    if small >= STIRLING_FROM:
        d = (a - b) / s
        log_mass = (
            HALF_LOG_TWO_PI
            - 0.5 * math.log(s)
            + 0.5 * (a + b + 1.0) * math.log1p(-d * d)
            + (a - b) * math.atanh(d)
            + stirling_remainder(a + 1.0)
            + stirling_remainder(b + 1.0)
            - stirling_remainder(s)
        )
        return log_mass if doubled else log_mass - doubling
    log_beta = (
        math.lgamma(small)
        + (large - 0.5) * math.log1p(-small / s)
        - small * math.log(s)
        + small
        + stirling_remainder(large)
        - stirling_remainder(s)
    )
    return log_beta + doubling if doubled else log_beta


def beta_mass(a: float, b: float, doubled: bool) -> float:
    """2^t B(a+1, b+1) with t = a + b + 1 (doubled) or 0, a, b > -1."""
    if max(a, b) + 1.0 < STIRLING_FROM:
        s = a + b + 2.0
        scale = 2.0 ** (a + b + 1.0) if doubled else 1.0
        return scale * (math.gamma(a + 1.0) / math.gamma(s)) * math.gamma(b + 1.0)
    return exp_or_inf(log_beta_mass(a, b, doubled))


def jacobi_mass(alpha: float, beta: float) -> float:
    """The mass of (1 - x)^alpha (1 + x)^beta on [-1, 1]."""
    return beta_mass(alpha, beta, doubled=True)


def shifted_jacobi_mass(alpha: float, beta: float) -> float:
    """The mass of (1 - x)^alpha x^beta on [0, 1], B(alpha+1, beta+1)."""
    return beta_mass(alpha, beta, doubled=False)


def laguerre_mass(alpha: float) -> float:
    """The mass of x^alpha e^-x on [0, inf), Gamma(alpha + 1).

    For alpha >= 1 as alpha Gamma(alpha), of the exact argument: alpha + 1
    rounds where it crosses a power of two, and Gamma carries psi(alpha + 1)
    times that rounding (625 ulp measured at alpha = 127.497). Below 1,
    alpha + 1 is exact or the rounding is harmless (|psi| < 2 on (1/2, 2)).
    """
    if alpha < 1.0:
        return math.gamma(alpha + 1.0)
    if alpha < GAMMA_FINITE_BELOW:
        return alpha * math.gamma(alpha)
    return exp_or_inf(math.lgamma(alpha) + math.log(alpha))
