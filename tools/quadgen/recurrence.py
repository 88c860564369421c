"""Three-term recurrences of the classical orthogonal polynomials.

The monic orthogonal polynomials of a weight function satisfy

    p_{j+1}(x) = (x - a_j) p_j(x) - b_j p_{j-1}(x),   p_0 = 1, p_{-1} = 0,

with b_j > 0, and b_1 b_2 ... b_j = h_j / h_0 the ratio of the squared norms
of p_j and p_0; h_0 is the mass of the weight function, the sum of the
weights of every Gauss rule. The coefficients below are those of DLMF
Table 18.9.1 made monic, and the masses h_0 those of DLMF Table 18.3.1
(the Beta integral for Jacobi, Euler's Gamma integral for Laguerre, the
Gaussian integral for Hermite).

The parameters are taken at their exact values (a double such as 0.9 is
the binary fraction it is, not 9/10) and the coefficients are computed in
exact rational arithmetic, so they hold no rounding error
whatever the parameters: a_j and b_j of Jacobi polynomials with alpha, beta of
10^4 and more involve cancellations that floating point would feel.
"""

import math
from dataclasses import dataclass
from fractions import Fraction

import mpmath

from .errors import require


@dataclass(frozen=True)
class Recurrence:
    """a_j for j = 0..n and b_j for j = 1..n (b[0] is 0): enough for p_0..p_{n+1}.

    log_mass names the logarithm of the mass as (family, parameters), to be
    evaluated at a working precision by log_mass(); symmetric says that the
    weight function is even, so that every a_j is 0 and the zeros come in
    pairs +-x.
    """

    a: list
    b: list
    family: str
    parameters: tuple
    symmetric: bool


def exact(value):
    """A parameter as the exact rational it is (an int, a float or a Fraction)."""
    return Fraction(value)


def jacobi(n, alpha, beta):
    """Jacobi polynomials P^(alpha, beta), weight (1 - x)^alpha (1 + x)^beta on (-1, 1).

    With alpha = A/D, beta = B/D over a common denominator and
    t = 2j + alpha + beta = T/D, the coefficients of DLMF Table 18.9.1 made
    monic are

        a_j = (B^2 - A^2) / (T (T + 2D)),
        b_j = 4 j D (jD + A)(jD + B)(jD + A + B) / (T^2 (T + D)(T - D)),

    integers over integers (one reduction each, which keeps the rules of
    10^6 nodes cheap to set up).
    """
    al, be = exact(alpha), exact(beta)
    require(al > -1 and be > -1, f"Jacobi parameters ({alpha}, {beta}) must exceed -1")
    d = math.lcm(al.denominator, be.denominator)
    big_a, big_b = al.numerator * (d // al.denominator), be.numerator * (d // be.denominator)
    # a_0 = (beta - alpha)/(alpha + beta + 2); the general form is 0/0 when alpha + beta = 0.
    a = [Fraction(big_b - big_a, big_a + big_b + 2 * d)]
    b = [Fraction(0)]
    for j in range(1, n + 1):
        t = 2 * j * d + big_a + big_b
        a.append(Fraction((big_b - big_a) * (big_b + big_a), t * (t + 2 * d)))
        if j == 1:
            # The general form is 0/0 when alpha + beta = -1; this is it with
            # the factor (1 + alpha + beta) cancelled.
            b.append(Fraction(4 * (d + big_a) * (d + big_b) * d, (t * t) * (t + d)))
        else:
            jd = j * d
            b.append(
                Fraction(
                    4 * j * d * (jd + big_a) * (jd + big_b) * (jd + big_a + big_b), t * t * (t + d) * (t - d)
                )
            )
    return Recurrence(a, b, "jacobi", (al, be), al == be)


def laguerre(n, alpha):
    """Generalised Laguerre polynomials L^(alpha), weight x^alpha e^-x on (0, inf)."""
    al = exact(alpha)
    require(al > -1, f"the Laguerre parameter {alpha} must exceed -1")
    a = [2 * j + al + 1 for j in range(n + 1)]
    b = [Fraction(0)] + [j * (j + al) for j in range(1, n + 1)]
    return Recurrence(a, b, "laguerre", (al,), False)


def hermite(n, probabilists=False):
    """Hermite polynomials: weight e^(-x^2) (physicists'), or e^(-x^2/2) (probabilists')."""
    scale = 1 if probabilists else Fraction(1, 2)
    a = [Fraction(0)] * (n + 1)
    b = [Fraction(0)] + [j * scale for j in range(1, n + 1)]
    return Recurrence(a, b, "hermite_probabilists" if probabilists else "hermite", (), True)


def log_mass(recurrence):
    """log of the integral of the weight function, at the current mpmath precision.

    Jacobi: 2^(alpha + beta + 1) B(alpha + 1, beta + 1); Laguerre:
    Gamma(alpha + 1); Hermite: sqrt(pi) and sqrt(2 pi). The logarithm keeps
    it representable for any parameters (2^(a+b+1) B(a+1, b+1) is about
    10^30096 for (a, b) = (10^5, 1/2), and Gamma(alpha + 1) overflows doubles
    from alpha = 171).
    """
    loggamma = mpmath.loggamma
    if recurrence.family == "jacobi":
        al, be = (mpmath.mpf(p.numerator) / p.denominator for p in recurrence.parameters)
        return (al + be + 1) * mpmath.log(2) + loggamma(al + 1) + loggamma(be + 1) - loggamma(al + be + 2)
    if recurrence.family == "laguerre":
        al = recurrence.parameters[0]
        return loggamma(mpmath.mpf(al.numerator) / al.denominator + 1)
    pi = mpmath.pi
    return mpmath.log(pi if recurrence.family == "hermite" else 2 * pi) / 2
