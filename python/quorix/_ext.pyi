"""Compiled helpers of the quorix package (not a public interface)."""

import typing

import numpy as np
import numpy.typing as npt

from _quorix import QuadPair

type _Index = typing.SupportsInt | typing.SupportsIndex
type _Out = npt.NDArray[np.float64]

MAX_ORDER: int
gl_pair: np.ufunc

def roots_legendre_into(
    n: _Index, first: _Index, x: _Out, w: _Out, correctly_rounded: bool = False
) -> None: ...
def legendre_angles_into(
    n: _Index, first: _Index, theta: _Out, w: _Out, correctly_rounded: bool = False
) -> None: ...
def legendre_end_angles_into(
    n: _Index, first: _Index, phi: _Out, w: _Out, correctly_rounded: bool = False
) -> None: ...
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
def GLPair(n: _Index, k: _Index) -> QuadPair: ...
def LobattoPair(n: _Index, k: _Index) -> QuadPair: ...
def lobatto_end_angles(n: _Index) -> tuple[_Out, _Out]: ...
def RadauPair(n: _Index, k: _Index) -> QuadPair: ...
def radau_end_angles(n: _Index) -> tuple[_Out, _Out]: ...
def roots_legendre_correctly_rounded(n: _Index) -> tuple[_Out, _Out]: ...
def legendre_angles_correctly_rounded(n: _Index) -> tuple[_Out, _Out]: ...
def gl_node_correctly_rounded(n: _Index, k: _Index) -> tuple[float, float, float]: ...
