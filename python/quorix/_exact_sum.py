"""Sums of many doubles, exact until they are rounded once.

Every finite double is an integer multiple of 2**-1074, the smallest
subnormal, so a sum of doubles is held exactly by a Python integer that
counts those units: each term enters as its exact value (float.as_integer_ratio
has a power of two as denominator), integers add without rounding and grow
as needed (the sum of 2**53 doubles of any size needs some 2,150 bits), and
the one division by 2**1074 at the end is correctly rounded (CPython rounds
the true quotient of two integers to the nearest double). So the result is
the correctly rounded sum of every term, whatever their number and order:
what math.fsum gives for a list, kept here as a value that can be grown a
term at a time, sent to another process and merged with the sums made there.

Infinite and undefined terms are kept apart and added as IEEE arithmetic
adds them (inf - inf is nan), then added to the rounded sum of the finite
ones; a finite sum beyond the largest double rounds to infinity.

Values with more than one element (a vector-valued integrand) are summed
element by element, complex ones part by part.
"""

import dataclasses
import math
import typing

import numpy as np
import numpy.typing as npt

# The units of the integers: 2**-1074.
UNIT_BITS = 1074


def units(x: float) -> int:
    """The finite double x as an exact number of units of 2**-1074."""
    numerator, denominator = x.as_integer_ratio()
    return numerator << (UNIT_BITS - (denominator.bit_length() - 1))


def rounded(total: int) -> float:
    """total units of 2**-1074, rounded to the nearest double (infinity
    beyond the largest)."""
    try:
        return total / (1 << UNIT_BITS)
    except OverflowError:
        return math.inf if total > 0 else -math.inf


@dataclasses.dataclass
class ExactSum:
    """The exact sum of the values added so far, all of one shape.

    A plain record of Python numbers, so that it pickles to a few hundred
    bytes an element: the partial sums of a computation spread over
    processes are merged exactly where they meet (merge).
    """

    shape: tuple[int, ...] | None = None
    is_complex: bool = False
    # One entry per real number of the value: the real and imaginary parts
    # of each element side by side where it is complex.
    exact: list[int] = dataclasses.field(default_factory=list)
    non_finite: list[float] = dataclasses.field(default_factory=list)

    def add(self, value: npt.ArrayLike) -> None:
        """Add a value (a number or an array of the shape of the first)."""
        array = np.asarray(value)
        self.take_shape(array.shape, array.dtype.kind == "c")
        parts = array.astype(np.complex128 if self.is_complex else np.float64).reshape(-1).view(np.float64)
        for i, x in enumerate(parts.tolist()):
            if math.isfinite(x):
                self.exact[i] += units(x)
            else:
                self.non_finite[i] += x

    def merge(self, other: ExactSum) -> None:
        """Add another sum, exactly."""
        if other.shape is None:
            return
        self.take_shape(other.shape, other.is_complex)
        if self.is_complex and not other.is_complex:
            other = dataclasses.replace(other)
            other.make_complex()
        for i, (exact, non_finite) in enumerate(zip(other.exact, other.non_finite, strict=True)):
            self.exact[i] += exact
            self.non_finite[i] += non_finite

    def value(self) -> typing.Any:
        """The sum, each part rounded once: a float or complex for a value
        of shape (), else an array of that shape."""
        if self.shape is None:
            return 0.0
        parts = np.array(
            [
                rounded(e) if f == 0.0 else rounded(e) + f
                for e, f in zip(self.exact, self.non_finite, strict=True)
            ]
        )
        if self.is_complex:
            parts = parts.view(np.complex128)
        if self.shape == ():
            return parts[0].item()
        return parts.reshape(self.shape)

    def take_shape(self, shape: tuple[int, ...], is_complex: bool) -> None:
        """Start at zero for values of this shape, or check that it is the
        shape of the values before; become complex with the first complex
        value."""
        if self.shape is None:
            self.shape = shape
            size = math.prod(shape)
            self.exact, self.non_finite = [0] * size, [0.0] * size
        elif shape != self.shape:
            raise ValueError(
                f"func returned values of shape {shape} for some nodes and {self.shape} for others: "
                "the shape must not depend on the nodes"
            )
        if is_complex and not self.is_complex:
            self.make_complex()

    def make_complex(self) -> None:
        """Each real part followed by an imaginary part of 0."""
        self.is_complex = True
        self.exact = [part for e in self.exact for part in (e, 0)]
        self.non_finite = [part for f in self.non_finite for part in (f, 0.0)]


def sum_along_last_axis(terms: npt.NDArray[typing.Any]) -> typing.Any:
    """The correctly rounded sum of terms along their last axis: a float or
    complex for 1-D terms, else an array of the other axes' shape.

    Finite real terms are summed row by row with math.fsum, which gives the
    same correctly rounded sum in C, some 50 times faster than the integer
    sum here; the rest (complex or non-finite terms, or partial sums that
    overflow, where fsum raises) by ExactSum.
    """
    if terms.dtype == np.float64 and bool(np.isfinite(terms).all()):
        try:
            rows = [math.fsum(row) for row in terms.reshape(-1, terms.shape[-1]).tolist()]
        except OverflowError:
            pass
        else:
            return rows[0] if terms.ndim == 1 else np.array(rows).reshape(terms.shape[:-1])
    total = ExactSum()
    for i in range(terms.shape[-1]):
        total.add(terms[..., i])
    return total.value()
