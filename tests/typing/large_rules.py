"""Typed use of quorix.rule_slice, quorix.integrate and quorix.dask: mypy
--strict accepts this file against the installed package.

Each `# type: ignore[code]` marks a misuse the annotations must reject;
under --strict an ignore that is not needed is itself an error.
"""

import numpy as np
import numpy.typing as npt
from dask.delayed import Delayed

import quorix
import quorix.dask

FloatArray = npt.NDArray[np.float64]


def runge(t: FloatArray) -> FloatArray:
    return 1.0 / (1.0 + t * t)


def uses() -> float:
    x, w = quorix.rule_slice(10**12, -5, None)
    buffer = np.empty((2, 5))
    filled: tuple[FloatArray, FloatArray] = quorix.rule_slice(10, 0, 5, out=(buffer[0], buffer[1]))
    value: float = quorix.integrate(runge, 0.0, 1.0, 10**6, chunk=2**16, progress=True)
    value += quorix.integrate(np.cos, 0, 1, np.int64(100))
    value += quorix.integrate(lambda t: 2.0, -1.0, 1.0, 5)
    # The result has the shape of the values, so its type is open.
    pair: FloatArray = quorix.integrate(lambda t, p: np.stack([t, t**p]), 0, 1j, 10, args=(2,))
    value += float(abs(pair[0]))
    lazy: Delayed = quorix.dask.integrate(runge, 0.0, 1.0, 10**6, tasks=4)
    del lazy
    dx, dw = quorix.dask.roots_legendre(10**9, chunks=10**7)
    return value + float(x[0] + w[0] + filled[0][0]) + float((dw * dx).sum().compute())


def misuses() -> None:
    """Calls the annotations must refuse; type-checked only, never run."""
    quorix.rule_slice(10, 0.0, 5)  # type: ignore[arg-type]
    quorix.rule_slice(10, 0, 5, out=np.empty((2, 5)))  # type: ignore[arg-type]
    quorix.integrate(runge, 0.0, 1.0, 1e6)  # type: ignore[arg-type]
    quorix.integrate(runge, 0.0, 1.0, 10, 100)  # type: ignore[call-arg, arg-type]  # mypy names either
    quorix.integrate(runge, "0", 1.0, 10)  # type: ignore[arg-type]
    quorix.integrate(runge, 0.0, 1.0, 10, args=2.0)  # type: ignore[arg-type]
    quorix.dask.integrate(runge, 0.0, 1.0, 10, tasks=2.0)  # type: ignore[arg-type]
