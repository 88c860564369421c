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
    1 + x = 2 sin^2(phi[i]/2). Element i >= split is measured from +1: x =
    cos(phi[i]), 1 - x = 2 sin^2(phi[i]/2). Under the linear map
    t = a + (b - a)(1 + x)/2 the node becomes a + h r or b - h r, with
    h = (b - a)/2 and r = 1 - cos(phi), and the weight w h. For a > b the
    same map gives nodes descending from a and negative weights, as for the
    integral from a to b. h is formed as b/2 - a/2, which cannot overflow.
    """
    half = 0.5 * b - 0.5 * a
    r = _one_minus_cos(phi)
    t = np.empty_like(phi)
    t[:split] = a + half * r[:split]
    t[split:] = b - half * r[split:]
    return t, w * half


def _one_minus_cos(phi: FloatArray) -> FloatArray:
    """1 - cos(phi) for 0 <= phi <= pi/2 + small, to a few ulp relative.

    Near 0 the subtraction would cancel, so there it is 2 sin^2(phi/2).
    From pi/3 on, cos(phi) <= 1/2 and the subtraction is harmless; it is
    also exact where it matters most: the centre node of an odd rule, at the
    double nearest pi/2, gets r = 1 and lands on the midpoint of [a, b].
    """
    near_end = phi < np.pi / 3
    r = 1.0 - np.cos(phi)
    s = np.sin(0.5 * phi[near_end])
    r[near_end] = 2.0 * (s * s)
    return r
