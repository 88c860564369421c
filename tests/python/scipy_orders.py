"""The orders that the SciPy drop-ins are tried with: orders that SciPy
refuses, and orders that it takes although they are not ints."""

import decimal
import fractions
import math

import numpy as np

from integer_like import Index

# Each meets the same outcome in Quorix as in SciPy.
ORDERS = [
    0,
    -1,
    2.5,
    2.0,
    np.float64(3.0),
    np.array(3),
    True,
    False,
    "5",
    b"5",
    None,
    [3],
    1 + 0j,
    math.nan,
    math.inf,
    fractions.Fraction(5, 2),
    fractions.Fraction(6, 2),
    decimal.Decimal("2.5"),
    Index(4),
]
