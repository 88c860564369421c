"""Python bindings for Quorix (Gauss-Legendre utilities)"""

import typing

import numpy
import numpy.typing

# The metaclass that pybind11 gives the classes it binds (at run time
# pybind11_builtins.pybind11_type, which has no stubs of its own).
@typing.type_check_only
class _Pybind11Type(type): ...

class QuadPair(metaclass=_Pybind11Type):
    """A single Gauss–Legendre node/weight pair.

    Attributes
    ----------
    theta : float   – angle in radians  (0 <= theta <= pi)
    weight: float   – quadrature weight
    """

    @typing.overload
    def __init__(
        self,
        theta: typing.SupportsFloat | typing.SupportsIndex,
        weight: typing.SupportsFloat | typing.SupportsIndex,
    ) -> None:
        """Create a QuadPair from (theta, weight)."""

    @typing.overload
    def __init__(self) -> None:
        """Create a QuadPair holding theta = 0.0 and weight = 0.0."""

    @property
    def theta(self) -> float:
        """Angle theta of the node (radians)."""

    @property
    def weight(self) -> float:
        """Quadrature weight for this node."""

    def x(self) -> float:
        """Return cos(theta): the node mapped to x-space."""

    def __repr__(self) -> str: ...

def GLPair(
    n: typing.SupportsInt | typing.SupportsIndex,
    k: typing.SupportsInt | typing.SupportsIndex,
) -> QuadPair:
    """Return the *k*-th Gauss–Legendre node/weight pair for *n* points.

    Parameters
    ----------
    n : int
        Quadrature order (number of nodes).
    k : int
        1-based index of the desired node (1 ≤ k ≤ n).

    Returns
    -------
    QuadPair
    """

def roots_legendre(
    n: typing.SupportsInt | typing.SupportsIndex,
) -> tuple[numpy.typing.NDArray[numpy.float64], numpy.typing.NDArray[numpy.float64]]:
    """Return (x, w) for the Gauss–Legendre rule of order n.

    The nodes x in ascending order and their weights w, as two 1-D float64
    NumPy arrays of length n. Both arrays share memory with the library's
    result (no copy); it is freed when the last of them is gone.
    """

def roots_legendre_brute(
    n: typing.SupportsInt | typing.SupportsIndex,
) -> tuple[numpy.typing.NDArray[numpy.float64], numpy.typing.NDArray[numpy.float64]]:
    """Return (x, w) as NumPy arrays for Gauss–Legendre rule of order n."""
