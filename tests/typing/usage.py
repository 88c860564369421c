"""Typed use of _quorix: mypy --strict accepts this file against the stubs.

Each `# type: ignore[code]` below marks a misuse that the stubs must reject;
under --strict (warn_unused_ignores) an ignore that is not needed is itself an
error, so the file also fails if the stubs grow too permissive. The file runs
as a script as well, so the other calls are real.
"""

from collections.abc import Callable

import numpy as np
import numpy.typing as npt

import _quorix
from _quorix import GLPair, QuadPair, roots_legendre, roots_legendre_brute

FloatArray = npt.NDArray[np.float64]


def integrate(f: Callable[[FloatArray], FloatArray], a: float, b: float, n: int) -> float:
    """The n-point Gauss–Legendre value of the integral of f over [a, b]."""
    x, w = roots_legendre(n)
    half, mid = 0.5 * (b - a), 0.5 * (a + b)
    return half * float(np.dot(w, f(mid + half * x)))


def nodes(n: int) -> list[QuadPair]:
    return [GLPair(n, k) for k in range(1, n + 1)]


def misuses(pair: QuadPair) -> None:
    """Calls the stubs must refuse; type-checked only, never run."""
    pair.theta = 1.0  # type: ignore[misc]
    GLPair("10", 1)  # type: ignore[arg-type]
    GLPair(10)  # type: ignore[call-arg]
    QuadPair(0.5)  # type: ignore[call-overload]
    _quorix.roots_legendre(n=None)  # type: ignore[arg-type]
    wrong: tuple[list[float], list[float]] = roots_legendre(3)  # type: ignore[assignment]
    del wrong


def main() -> None:
    doc: str | None = _quorix.__doc__
    assert doc is not None

    pair = GLPair(n=1000, k=1)
    theta: float = pair.theta
    weight: float = pair.weight
    node: float = pair.x()
    text: str = repr(pair)
    assert 0.0 < theta < 1e-2 < node and 0.0 < weight and text.startswith("<QuadPair")

    made = QuadPair(0.5, weight=0.25)
    empty = QuadPair()
    assert (made.theta, made.weight, empty.theta) == (0.5, 0.25, 0.0)

    x, w = roots_legendre(10)
    xb, wb = roots_legendre_brute(n=10)
    largest: np.float64 = np.max(np.abs(x - xb))
    assert largest < 1e-14 and abs(float(w.sum()) - float(wb.sum())) < 1e-14

    value = integrate(np.exp, 0.0, 1.0, 10)
    assert abs(value - float(np.expm1(1.0))) < 1e-15
    assert len(nodes(3)) == 3


if __name__ == "__main__":
    main()
