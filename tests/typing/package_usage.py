"""Typed use of the package quorix: mypy --strict accepts this file against
the package's inline types.

As in usage.py, each `# type: ignore[code]` marks a misuse the types must
reject (an unneeded ignore is itself an error under --strict), and the file
runs as a script, so the other calls are real.
"""

import importlib
import math
from typing import Any

import numpy as np
import numpy.typing as npt

import quorix
from quorix import (
    GLPair,
    barycentric_weights,
    fixed_quad,
    gauss_legendre,
    gl_pair,
    legendre_angles,
    roots_legendre,
    roots_sh_legendre,
)

FloatArray = npt.NDArray[np.float64]


def misuses() -> None:
    """Calls the types must refuse; type-checked only, never run."""
    roots_legendre("5")  # type: ignore[call-overload]
    gauss_legendre(5, a="0")  # type: ignore[arg-type]
    legendre_angles(None)  # type: ignore[arg-type]
    fixed_quad(np.cos, 0.0, 1.0, n=5, extra=1)  # type: ignore[call-arg]
    gauss_legendre(5, 0.0, 1.0, True)  # type: ignore[call-arg]
    x, w, mu = roots_sh_legendre(5)  # type: ignore[misc]
    wrong: tuple[FloatArray, FloatArray] = roots_legendre(5, mu=True)  # type: ignore[assignment]
    quorix.roots_jacobi(5, "0.5", 0.5)  # type: ignore[call-overload]
    quorix.gauss_laguerre(5, 0.5, True)  # type: ignore[call-arg]
    quorix.gauss_jacobi(5, 0.5, 0.5, b=None)  # type: ignore[arg-type]
    y, v = quorix.roots_genlaguerre(5, 0.5, mu=True)  # type: ignore[misc]
    del wrong, x, w, mu, y, v
    quorix.distribution_rule(object(), 2.5)  # type: ignore[arg-type]
    quorix.expect(np.cos, object(), 5)  # type: ignore[call-arg]


def main() -> None:
    version: str = quorix.__version__
    assert version.count(".") == 2

    x, w = roots_legendre(10)
    xs, ws, mu = roots_sh_legendre(10, mu=True)
    total: float = mu
    assert total == 1.0 and abs(float(np.sum(ws)) - total) < 1e-15 and xs.shape == x.shape == w.shape

    t, v = gauss_legendre(20, 0.0, math.pi)
    assert abs(float(v @ np.sin(t)) - 2.0) < 1e-14

    theta, weights = legendre_angles(10)
    nodes: FloatArray = np.cos(theta)
    assert float(np.max(np.abs(nodes - x))) < 1e-15 and np.array_equal(weights, w)

    xc, wc, mu_c = roots_legendre(10, True, correctly_rounded=True)
    theta_c, weights_c = legendre_angles(10, correctly_rounded=True)
    assert mu_c == 2.0 and np.array_equal(xc, -xc[::-1]) and np.array_equal(wc, weights_c)
    assert float(np.max(np.abs(np.cos(theta_c) - xc))) < 1e-15

    fast_x, fast_w = roots_legendre(10, correctly_rounded=False)
    t_fast, _ = gauss_legendre(10, 0.0, 1.0, correctly_rounded=False)
    assert float(np.max(np.abs(fast_x - x))) < 1e-15 and t_fast.shape == fast_w.shape
    pair = GLPair(10, 1)
    assert pair.theta == legendre_angles(10, correctly_rounded=False)[0][-1]

    wi: FloatArray = barycentric_weights(10, correctly_rounded=True)
    assert float(np.max(np.abs(wi))) == 1.0

    value, none = fixed_quad(np.exp, 0.0, 1.0, n=10)
    assert none is None and abs(float(value) - math.expm1(1.0)) < 1e-15

    xj, wj, mass = quorix.roots_jacobi(10, 0.5, -0.5, mu=True)
    theta_j, _ = quorix.jacobi_angles(10, 0.5, -0.5)
    assert mass > 0.0 and abs(float(xj[0]) - math.cos(float(theta_j[0]))) < 1e-15 and wj.shape == (10,)
    t_j, log_wj = quorix.gauss_jacobi(10, 0.5, -0.5, 0.0, 2.0, log_weights=True)
    xh, wh = quorix.roots_hermite(10)
    xl, wl = quorix.gauss_laguerre(10, 1.5)
    s: slice = quorix.nonzero_weights("hermite", 10)
    assert t_j.shape == log_wj.shape == xh[s].shape == wl.shape == xl.shape

    ufunc: np.ufunc = gl_pair
    angles, pair_weights = ufunc(1000, np.arange(1, 4))
    assert angles.shape == pair_weights.shape == (3,)

    # scipy.stats has no types of its own; the package takes any object as
    # the distribution and refuses at run time what is not one.
    stats: Any = importlib.import_module("scipy.stats")
    beta = stats.beta(2.0, 5.0)
    bx, bw = quorix.distribution_rule(beta, 10)
    rule: tuple[FloatArray, FloatArray] = (bx, bw)
    assert abs(float(rule[1] @ rule[0]) - 2.0 / 7.0) < 1e-15
    assert abs(quorix.expect(lambda t: t, beta, n=10) - 2.0 / 7.0) < 1e-15


if __name__ == "__main__":
    main()
