"""Double-double arithmetic on NumPy arrays: a value is a pair (hi, lo) of
doubles with |lo| <= ulp(hi)/2, about 106 bits (Dekker, Numer. Math. 18
(1971); Knuth, TAOCP vol. 2, 4.2.2, for the exact sum). Without a fused
multiply-add the exact product splits each factor into halves of 26 bits.
Only what the recurrence region needs.
"""

import math
from fractions import Fraction

import numpy as np

SPLITTER = 134217729.0  # 2^27 + 1


def two_sum(a, b):
    s = a + b
    bb = s - a
    return s, (a - (s - bb)) + (b - bb)


def quick_two_sum(a, b):
    s = a + b
    return s, b - (s - a)


def split(a):
    c = SPLITTER * a
    high = c - (c - a)
    return high, a - high


def two_prod(a, b):
    p = a * b
    ah, al = split(a)
    bh, bl = split(b)
    return p, ((ah * bh - p) + ah * bl + al * bh) + al * bl


def add(x, y):
    s, e = two_sum(x[0], y[0])
    return quick_two_sum(s, e + (x[1] + y[1]))


def mul(x, y):
    p, e = two_prod(x[0], y[0])
    return quick_two_sum(p, e + (x[0] * y[1] + x[1] * y[0]))


def neg(x):
    return -x[0], -x[1]


def of_fraction(value):
    """The double-double nearest an exact rational (each half rounded once)."""
    high = float(value)
    return high, float(Fraction(value) - Fraction(high))


def sqrt_of_fraction(value, bits=120):
    """sqrt(value) of a positive Fraction as a double-double, through an integer square root."""
    value = Fraction(value)
    scaled = math.isqrt(value.numerator * 4**bits // value.denominator)
    return of_fraction(Fraction(scaled, 2**bits))


def array(pairs):
    """A list of (hi, lo) as two arrays."""
    return np.array([p[0] for p in pairs]), np.array([p[1] for p in pairs])
