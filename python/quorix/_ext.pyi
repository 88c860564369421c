"""Compiled helpers of the quorix package (not a public interface)."""

import typing

import numpy as np
import numpy.typing as npt

type _Index = typing.SupportsInt | typing.SupportsIndex
type _Out = npt.NDArray[np.float64]

MAX_ORDER: int
gl_pair: np.ufunc

def roots_legendre_into(n: _Index, first: _Index, x: _Out, w: _Out) -> None: ...
def legendre_angles_into(n: _Index, first: _Index, theta: _Out, w: _Out) -> None: ...
def legendre_end_angles_into(n: _Index, first: _Index, phi: _Out, w: _Out) -> None: ...
def map_end_angles(
    phi: npt.ArrayLike, split: _Index, w: npt.ArrayLike, a: typing.SupportsFloat, b: typing.SupportsFloat
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
