"""McMahon's expansion of the zeros of J0, exact.

The k-th positive zero of J0 is, with beta = (k - 1/4) pi,

    j_{0,k} = beta + sum_i MCMAHON_J0[i] / beta^(2i + 1)

(DLMF 10.21.19 with nu = 0; tools/gen_formula_constants.py derives the same
coefficients again from Hankel's expansion of J0 and checks them). Six
terms leave an error below 1e-41 relative from k = 1000 on and below
1e-35 beyond k = 256.
"""

from fractions import Fraction

from mpmath import mp, mpf

MCMAHON_J0 = [
    Fraction(1, 8),
    Fraction(-31, 384),
    Fraction(3779, 15360),
    Fraction(-6277237, 3440640),
    Fraction(2092163573, 82575360),
    Fraction(-8249725736393, 14533263360),
]


def mcmahon_offset(k):
    """j_{0,k} - (k - 1/4) pi from the six terms, at the current mpmath precision."""
    beta = (k - mpf(1) / 4) * mp.pi
    z = 1 / beta**2
    return sum(mpf(c.numerator) / c.denominator * z**i for i, c in enumerate(MCMAHON_J0)) / beta
