"""Compiled helpers of the quorix package (not a public interface)."""

import typing

import numpy as np
import numpy.typing as npt

type _Index = typing.SupportsInt | typing.SupportsIndex
type _Out = npt.NDArray[np.float64]

# The metaclass that pybind11 gives the classes it binds (at run time
# pybind11_builtins.pybind11_type, which has no stubs of its own).
@typing.type_check_only
class _Pybind11Type(type): ...

class QuadPair(metaclass=_Pybind11Type):
    """A single node/weight pair of a Gauss rule: theta, the node's angle in radians (0 <= theta <= pi, the node x = cos(theta)), and weight, its quadrature weight."""

    @typing.overload
    def __init__(
        self,
        theta: typing.SupportsFloat | typing.SupportsIndex,
        weight: typing.SupportsFloat | typing.SupportsIndex,
    ) -> None: ...
    @typing.overload
    def __init__(self) -> None: ...
    @property
    def theta(self) -> float: ...
    @property
    def weight(self) -> float: ...
    def x(self) -> float: ...

MAX_ORDER: int
gl_pair: np.ufunc

def roots_legendre(n: _Index) -> tuple[_Out, _Out]: ...
def roots_legendre_into(
    n: _Index, first: _Index, x: _Out, w: _Out, correctly_rounded: bool = False
) -> None: ...
def legendre_angles_into(
    n: _Index, first: _Index, theta: _Out, w: _Out, correctly_rounded: bool = False
) -> None: ...
def legendre_end_angles_into(
    n: _Index, first: _Index, phi: _Out, w: _Out, correctly_rounded: bool = False
) -> None: ...
def legendre_end_gaps_into(n: _Index, first: _Index, r: _Out, w: _Out) -> None: ...
def gauss_legendre_into(
    n: _Index,
    first: _Index,
    a: typing.SupportsFloat,
    b: typing.SupportsFloat,
    t: _Out,
    w: _Out,
    correctly_rounded: bool = False,
) -> None: ...
def map_end_angles(
    phi: npt.ArrayLike, split: _Index, w: npt.ArrayLike, a: typing.SupportsFloat, b: typing.SupportsFloat
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
def map_end_gaps(
    r: npt.ArrayLike, split: _Index, w: npt.ArrayLike, a: typing.SupportsFloat, b: typing.SupportsFloat
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
def GLPair(n: _Index, k: _Index) -> QuadPair: ...
def LobattoPair(n: _Index, k: _Index) -> QuadPair: ...
def lobatto_end_angles(n: _Index) -> tuple[_Out, _Out]: ...
def RadauPair(n: _Index, k: _Index) -> QuadPair: ...
def radau_end_angles(n: _Index) -> tuple[_Out, _Out]: ...
def roots_legendre_correctly_rounded(n: _Index) -> tuple[_Out, _Out]: ...
def legendre_angles_correctly_rounded(n: _Index) -> tuple[_Out, _Out]: ...
def gl_node_correctly_rounded(n: _Index, k: _Index) -> tuple[float, float, float]: ...

FAMILIES: dict[str, int]

type _Float = typing.SupportsFloat | typing.SupportsIndex

def family_rule(
    family: _Index,
    n: _Index,
    alpha: _Float = 0.0,
    beta: _Float = 0.0,
    *,
    log_weights: bool = False,
    interval: tuple[_Float, _Float] | None = None,
) -> tuple[_Out, _Out]: ...
def family_angles(
    family: _Index, n: _Index, alpha: _Float = 0.0, beta: _Float = 0.0, *, log_weights: bool = False
) -> tuple[_Out, _Out]: ...
def family_weight_range(
    family: _Index, n: _Index, alpha: _Float = 0.0, beta: _Float = 0.0
) -> tuple[int, int]: ...
def family_node(
    family: _Index,
    n: _Index,
    k: _Index,
    alpha: _Float = 0.0,
    beta: _Float = 0.0,
    *,
    log_weights: bool = False,
) -> tuple[float, float]: ...
