"""Rounding high-precision values to doubles once, exactly.

A value computed in mpmath (an mpf) is a binary fraction; turned into the
exact Fraction mantissa * 2^exponent, float() rounds it correctly to the
nearest double. Rounding through a decimal
string instead could land on the wrong side of a midpoint: writing 17
significant digits and letting a compiler round them gives the wrong double
for a few percent of values.

The value itself carries the error of its working precision, so it must lie
far enough from a rounding midpoint that this error cannot change the
double; midpoint_margin_ulp measures that distance and Rounder refuses a
value that is too close.
"""

import math
from fractions import Fraction

from mpmath import mpf

from .errors import require

# An exact value nearer than this to a rounding midpoint (in ulp of the
# double) is treated as unsafe to round. Working precisions of 50 digits
# and more resolve about 10^-30 ulp, so anything above it rounds correctly.
MIN_MIDPOINT_MARGIN_ULP = 1e-6


def exact_fraction(value):
    """An mpf, a float, an int or a Fraction as the exact Fraction of its value
    (anything else, such as an mpmath constant, as an mpf of the current precision)."""
    if isinstance(value, Fraction | int | float):
        return Fraction(value)
    if not isinstance(value, mpf):
        value = mpf(value)
    # Exact whatever the current precision, unlike mpf(value) or -value.
    return Fraction(*value.as_integer_ratio())


def midpoint_margin_ulp(exact, rounded):
    """Distance of exact from the rounding midpoint on its side of rounded, in ulp.

    The neighbour is taken on the side of the exact value, so that the ulp is
    the right one at a power of two as well. An exact double gives 0.5.
    """
    direction = math.inf if exact >= Fraction(rounded) else -math.inf
    neighbour = Fraction(math.nextafter(rounded, direction))
    ulp = abs(neighbour - Fraction(rounded))
    midpoint = (neighbour + Fraction(rounded)) / 2
    return float(abs(exact - midpoint) / ulp)


def nearest_double(value, where, min_margin=MIN_MIDPOINT_MARGIN_ULP):
    """The double nearest to value, refused if value lies within min_margin ulp
    of a midpoint (an exact Fraction or int is never refused)."""
    exact = exact_fraction(value)
    rounded = float(exact)
    if not isinstance(value, Fraction | int):
        margin = midpoint_margin_ulp(exact, rounded)
        require(
            margin >= min_margin,
            f"{where}: only {margin:.3g} ulp from a rounding midpoint; raise the working precision",
        )
    return rounded


class Rounder:
    """Rounds computed values to doubles, keeping the smallest midpoint margin seen."""

    def __init__(self):
        self.smallest = (math.inf, None)

    def __call__(self, value, where):
        exact = exact_fraction(value)
        rounded = nearest_double(value, where)
        margin = midpoint_margin_ulp(exact, rounded)
        if margin < self.smallest[0]:
            self.smallest = (margin, where)
        return rounded


def split_doubles(value, parts):
    """value as a sum of parts doubles, each the nearest double to what the
    previous ones leave: (hi, lo) for parts = 2, (hi, mid, lo) for 3."""
    exact = exact_fraction(value)
    out = []
    for _ in range(parts):
        out.append(float(exact))
        exact -= Fraction(out[-1])
    return out


def double_double(value):
    return split_doubles(value, 2)


def triple_double(value):
    return split_doubles(value, 3)


def error_in_ulps(computed, exact):
    """(computed - exact) in ulp of the double nearest the exact value, signed."""
    exact = exact_fraction(exact)
    return float((Fraction(computed) - exact) / Fraction(math.ulp(float(exact))))
