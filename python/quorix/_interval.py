"""Rules on [a, b] from rules on [-1, 1] given in angle form.

A node x = cos(theta) near +-1 holds its distance from the end only to
absolute accuracy: at n = 10^6 the outermost node's 1 - x, formed from x,
is off by 5e-6 relatively. The angle keeps it: 1 - cos(phi) = 2 sin^2(phi/2)
to a few ulp relative. So the nodes on [a, b] are formed from the angle
measured from the nearer end of [-1, 1], never from x.
"""

import math

import numpy as np
import numpy.typing as npt

from . import _ext

FloatArray = npt.NDArray[np.float64]


def check_bounds(a: float, b: float) -> tuple[float, float]:
    """The bounds of an interval as floats; ValueError unless both are finite.
    Text is refused (TypeError), though float() would read it."""
    for bound in (a, b):
        if isinstance(bound, str | bytes):
            raise TypeError(f"the bounds of the interval must be numbers, not {type(bound).__name__}")
    a, b = float(a), float(b)
    if not (math.isfinite(a) and math.isfinite(b)):
        raise ValueError(f"the bounds of the interval must be finite, got a = {a!r}, b = {b!r}")
    return a, b


def map_end_angles(
    phi: FloatArray, split: int, w: FloatArray, a: float, b: float
) -> tuple[FloatArray, FloatArray]:
    """Nodes and weights on [a, b] of a rule on [-1, 1] in end-angle form.

    Element i < split is measured from -1: its node is x = -cos(phi[i]), so
    1 + x = 1 - cos(phi[i]). Element i >= split is measured from +1: x =
    cos(phi[i]), 1 - x = 1 - cos(phi[i]). Under the linear map
    t = a + (b - a)(1 + x)/2 the node becomes a + h r or b - h r, with
    h = (b - a)/2 and r = 1 - cos(phi), and the weight w h; r is formed as
    2 sin^2(phi/2) where the subtraction would cancel. For a > b the same map
    gives nodes descending from a and negative weights, as for the integral
    from a to b. h is formed as b/2 - a/2, which cannot overflow. The work
    is the library's (quorix::map_end_angles), in one parallel loop.
    """
    return _ext.map_end_angles(phi, split, w, a, b)
