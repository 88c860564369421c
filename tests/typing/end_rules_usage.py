"""Typed use of the Lobatto and Radau functions of the package quorix: mypy
--strict accepts this file. Each `# type: ignore[code]` marks a misuse the
annotations must reject (an unneeded ignore is itself an error)."""

import numpy as np
import numpy.typing as npt

import quorix
from quorix import QuadPair

FloatArray = npt.NDArray[np.float64]


def integrate_lobatto(n: int, a: float, b: float) -> float:
    x, w = quorix.gauss_lobatto(n, a, b)
    return float(np.dot(w, np.exp(x)))


def radau_rule(n: int) -> tuple[FloatArray, FloatArray]:
    return quorix.gauss_radau(n, 0.0, 1.0, fixed="right")


def end_nodes(n: int) -> list[QuadPair]:
    return [quorix.LobattoPair(n, 1), quorix.RadauPair(n, n)]


quorix.gauss_radau(5, fixed="middle")  # type: ignore[arg-type]
quorix.gauss_lobatto("5")  # type: ignore[arg-type]
