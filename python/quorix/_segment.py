"""Rules along a segment of the complex plane, for complex bounds.

With complex a and b, scipy.integrate.fixed_quad integrates along the
straight segment from a to b: the nodes t = a + (b - a) s for the nodes s
of the rule on [0, 1], weighted by (b - a) times the weights on [0, 1], the
integral of f(a + (b - a) s) (b - a) ds. Quorix does the same, with each
node formed from its distance d to the nearer end of [0, 1] as a + (b - a) d
or b - (b - a) d, d = (1 - cos phi)/2 of the end angle phi (quorix._interval
says why: a node formed from s near 1 would keep its distance from b only
to absolute accuracy), 1 - cos phi taken as the real rules take it: the
correctly rounded rule's end gaps, the fast rule's end angles.

A bound is complex when it is a Python complex or a NumPy complex value,
whatever its imaginary part; the result is then complex, as in SciPy. Real
bounds take the real rules of quorix._interval, unchanged.
"""

import cmath
import numbers
import typing

import numpy as np
import numpy.typing as npt

from . import _ext
from ._errors import bound_not_a_number, bounds_not_finite
from ._interval import FloatArray, check_bounds

ComplexArray = npt.NDArray[np.complex128]


def is_complex(bound: object) -> bool:
    """Whether a bound is a complex number (of Python or NumPy)."""
    return isinstance(bound, complex | np.complexfloating) or (
        isinstance(bound, np.ndarray) and bound.dtype.kind == "c"
    )


def read_bounds(a: object, b: object) -> tuple[float, float] | tuple[complex, complex]:
    """The bounds as floats, or as complex numbers where either is complex,
    never cut to their real parts; ValueError unless both are finite."""
    if not (is_complex(a) or is_complex(b)):
        return check_bounds(a, b)  # type: ignore[arg-type]
    for bound in (a, b):
        if not isinstance(bound, numbers.Number | np.ndarray):
            raise bound_not_a_number(bound)
    lower, upper = complex(typing.cast(complex, a)), complex(typing.cast(complex, b))
    if not (cmath.isfinite(lower) and cmath.isfinite(upper)):
        raise bounds_not_finite(lower, upper)
    return lower, upper


def segment_rule(
    ends: FloatArray, split: int, w: FloatArray, a: complex, b: complex, *, end_gaps: bool = False
) -> tuple[ComplexArray, ComplexArray]:
    """Nodes and weights on the segment from a to b of the rule on [-1, 1]
    in end-angle form, or with end_gaps as the distances r = 1 - cos(phi)
    from the ends that the correctly rounded loop forms (elements before
    split measured from -1)."""
    # Every element measured from 0 on [0, 1]: its distance from the nearer
    # end, and the weight on [0, 1].
    map_ends = _ext.map_end_gaps if end_gaps else _ext.map_end_angles
    d, w01 = map_ends(ends, len(ends), w, 0.0, 1.0)
    h = b - a
    t = np.empty(len(ends), np.complex128)
    t[:split] = a + h * d[:split]
    t[split:] = b - h * d[split:]
    return t, typing.cast(ComplexArray, h * w01)
