"""The generators' one rounding of a high-precision value to a double (tools/quadgen/rounding.py).

Every committed table goes through it, so a value rounded to the wrong
double, or rounded when it lies too near a midpoint for its working
precision to decide, would be a wrong table that --check cannot notice.
"""

import math
from fractions import Fraction

import mpmath
import pytest
from mpmath import mpf

import reference

rounding = reference.rounding
ONE_UP = math.nextafter(1.0, 2.0)


def near_midpoint(offset_bits):
    """1 + 2^-53 (the midpoint of 1 and the next double) + 2^offset_bits, at 200 bits."""
    with mpmath.workprec(200):
        sign = 1 if offset_bits > 0 else -1
        return 1 + mpf(2) ** -53 + sign * mpf(2) ** -abs(offset_bits)


@pytest.mark.parametrize(
    ("offset_bits", "expected"),
    [
        (60, ONE_UP),  # 2^-8 ulp above the midpoint: rounds up
        (-60, 1.0),  # 2^-8 ulp below: rounds down
        (80, None),  # 2^-28 ulp above: refused, the precision might not decide it
        (-80, None),
    ],
)
def test_values_round_to_their_nearest_double_or_are_refused_near_a_midpoint(offset_bits, expected):
    value = near_midpoint(offset_bits)
    if expected is None:
        with pytest.raises(reference.GeneratorError, match="from a rounding midpoint"):
            rounding.nearest_double(value, "the value")
    else:
        assert rounding.nearest_double(value, "the value") == expected


def test_exact_fractions_do_not_depend_on_the_current_precision():
    # A 200-bit value, negative, read at mpmath's default 53 bits: rounding
    # it to the current precision first (mpf(value), -value) would lose
    # 147 bits, and every table value below it.
    with mpmath.workprec(200):
        value = -mpf(1) / 3
    assert abs(rounding.exact_fraction(value) + Fraction(1, 3)) < Fraction(1, 2**199)
    assert rounding.split_doubles(value, 3) == [-1 / 3, -1 / 3 / 2**54, -1 / 3 / 2**108]
