"""The real parameters of the weight functions: the exponents alpha and beta
of (1 - x)^alpha (1 + x)^beta on [-1, 1], and alpha of x^alpha e^-x on
[0, inf).

A parameter is one real number: a Python int, float or bool, a Fraction, a
NumPy real scalar or a 0-d array of one; the library takes the double
nearest to it. Text, None, complex numbers, sequences and other objects are
refused with TypeError, as SciPy's comparisons refuse them. NaN and the
infinities are refused with ValueError (SciPy returns NaN for some of them,
and raises from deep within for others), and so is an exponent at or below
-1: the weight is then not integrable at that end of the interval, and no
rule exists.
"""

import math
import numbers
from typing import Any

import numpy as np

from ._errors import not_a_real_number, parameter_not_above, parameter_not_finite

# The exponent of a weight that stops being integrable at an end: t^-1.
NOT_INTEGRABLE = -1.0


def real_number(value: object, name: str) -> float:
    """value as a finite double; TypeError unless it is one real number,
    ValueError for NaN and the infinities (an int beyond the double range
    counts as infinite)."""
    if isinstance(value, np.ndarray) and value.ndim == 0:
        value = value[()]
    if not isinstance(value, numbers.Real):
        raise not_a_real_number(name, value)
    try:
        number = float(value)
    except OverflowError:  # an int or a Fraction beyond the double range
        huge: Any = value  # compared as its own type compares
        number = math.inf if huge > 0 else -math.inf
    if not math.isfinite(number):
        raise parameter_not_finite(name, number)
    return number


def exponent(value: object, name: str, least: float = NOT_INTEGRABLE) -> float:
    """A real parameter that must exceed `least` (ValueError otherwise)."""
    number = real_number(value, name)
    if not number > least:
        raise parameter_not_above(name, least, number)
    return number


def weight_exponent(value: float, name: str) -> float:
    """An exponent the caller derived by a rounded operation (lambda - 1/2,
    q1 - 1): one just above -1 may round to -1 itself, a weight the library
    cannot take, and it is refused in the terms of the derived value."""
    if not value > NOT_INTEGRABLE:
        raise parameter_not_above(name, NOT_INTEGRABLE, value)
    return value
