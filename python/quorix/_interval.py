"""Rules on [a, b]: the bounds, and why nodes are formed from angles.

A node x = cos(theta) near +-1 holds its distance from the end only to
absolute accuracy: at n = 10^6 the outermost node's 1 - x, formed from x,
is off by 5e-6 relatively. The angle keeps it: 1 - cos(phi) = 2 sin^2(phi/2)
to a few ulp relative. So the nodes on [a, b] are formed from the angle
measured from the nearer end of [-1, 1], never from x: by the library's
gauss_legendre_slice for the Gauss rule (quorix._ext.gauss_legendre_into)
and its map_end_angles for any rule in end-angle form
(quorix._ext.map_end_angles).
"""

import math

import numpy as np
import numpy.typing as npt

from ._errors import bound_not_a_number, bounds_not_finite

FloatArray = npt.NDArray[np.float64]


def check_bounds(a: float, b: float) -> tuple[float, float]:
    """The bounds of an interval as floats; ValueError unless both are finite.
    Text is refused (TypeError), though float() would read it."""
    for bound in (a, b):
        if isinstance(bound, str | bytes):
            raise bound_not_a_number(bound)
    a, b = float(a), float(b)
    if not (math.isfinite(a) and math.isfinite(b)):
        raise bounds_not_finite(a, b)
    return a, b
