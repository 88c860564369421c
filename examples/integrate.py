#!/usr/bin/env python3
"""Integrate a smooth function on [a, b] with a Gauss–Legendre rule from Quorix.

The rule from _quorix.roots_legendre(n) lives on [-1, 1]; the affine map
t = mid + half * x, with mid = (a + b) / 2 and half = (b - a) / 2, carries it
to [a, b], where the weights scale by half:

    integral of f over [a, b]  ~  half * sum_i w_i * f(mid + half * x_i)

The integrand, e^t cos(omega t), is entire but oscillates about 160 times on
the interval, so the rule needs several hundred nodes. The order is doubled
until two successive values agree to rounding level, and the result is
checked against the closed form and against SciPy's fixed_quad, which applies
the same mapping to SciPy's own Gauss–Legendre rule. Both are timed.

Run:  python3 examples/integrate.py   (needs _quorix installed, and SciPy)
"""

import math
import sys
import timeit

import numpy as np
from scipy.integrate import fixed_quad

import _quorix

A, B = 0.0, 2.0
OMEGA = 500.0
EPS = np.finfo(np.float64).eps
# Two values agree "to rounding level" when they differ by at most this many
# EPS times the size of the sum's terms.
ROUNDING = 16


def f(t: np.ndarray) -> np.ndarray:
    return np.exp(t) * np.cos(OMEGA * t)


def exact() -> float:
    """The closed form [e^t (cos wt + w sin wt) / (1 + w^2)] from A to B.

    Its rounding error (a few ulp of about 0.015) is far below the rounding
    level of any quadrature sum for this integrand.
    """

    def antiderivative(t: float) -> float:
        return math.exp(t) * (math.cos(OMEGA * t) + OMEGA * math.sin(OMEGA * t)) / (1 + OMEGA**2)

    return antiderivative(B) - antiderivative(A)


def quorix_quad(n: int) -> tuple[float, float]:
    """The n-point Gauss–Legendre value on [A, B], and half * sum |w_i f(t_i)|.

    The second number is the scale of the rounding error of the sum: no
    quadrature in double precision can be trusted to better than a small
    multiple of EPS times it.
    """
    x, w = _quorix.roots_legendre(n)
    half, mid = 0.5 * (B - A), 0.5 * (A + B)
    terms = w * f(mid + half * x)
    return half * float(np.sum(terms)), half * float(np.sum(np.abs(terms)))


def converge(reference: float) -> tuple[int, float, float]:
    """Double n from 8 until two successive values agree to rounding level."""
    print(f"{'n':>6}  {'Quorix value':>24}  {'error':>9}")
    n, previous = 8, None
    while True:
        value, scale = quorix_quad(n)
        print(f"{n:>6}  {value!r:>24}  {abs(value - reference):9.2e}")
        if previous is not None and abs(value - previous) <= ROUNDING * EPS * scale:
            return n, value, scale
        if n >= 1 << 20:
            sys.exit(f"no convergence up to n = {n}")
        previous, n = value, 2 * n


def best_time(statement, number: int = 1, repeat: int = 5) -> float:
    return min(timeit.repeat(statement, number=number, repeat=repeat)) / number


def main() -> int:
    reference = exact()
    _quorix.roots_legendre(1000)  # start the library's worker threads once

    print(f"integral of e^t cos({OMEGA:g} t) over [{A:g}, {B:g}] = {reference!r} (closed form)\n")
    n, value, scale = converge(reference)
    tolerance = ROUNDING * EPS * scale

    # The time to reach the converged value by doubling, with every rule new
    # to both: fixed_quad computes each order's rule with SciPy (and caches it
    # by order), Quorix computes each rule on every call. SciPy's first pass
    # is the one to time, so it comes before any other fixed_quad call.
    orders = [8 << i for i in range(n.bit_length() - 3)]
    scipy_loop = timeit.timeit(lambda: [fixed_quad(f, A, B, n=m) for m in orders], number=1)
    quorix_loop = best_time(lambda: [quorix_quad(m) for m in orders])
    # One more value at the final order: SciPy's rule now comes from its cache.
    scipy_one = best_time(lambda: fixed_quad(f, A, B, n=n), number=20)
    quorix_one = best_time(lambda: quorix_quad(n), number=20)

    scipy_value = float(fixed_quad(f, A, B, n=n)[0])
    print(f"\nconverged at n = {n}; rounding level {ROUNDING} eps * half sum |w f| = {tolerance:.2e}")
    print(f"  Quorix      {value!r:>24}  error {abs(value - reference):.2e}")
    print(f"  fixed_quad  {scipy_value!r:>24}  error {abs(scipy_value - reference):.2e}")
    print(f"\ntime for orders {orders[0]}..{orders[-1]}, every rule new:")
    print(f"  Quorix {1e3 * quorix_loop:9.3f} ms   fixed_quad {1e3 * scipy_loop:9.3f} ms")
    print(f"time for one more value at n = {n}, SciPy's rule from its cache:")
    print(f"  Quorix {1e3 * quorix_one:9.3f} ms   fixed_quad {1e3 * scipy_one:9.3f} ms")

    failures = []
    if abs(value - reference) > tolerance:
        failures.append("Quorix's value is not within rounding level of the closed form")
    # SciPy's rule carries larger errors at high orders, so its value is only
    # held to a loose bound, enough to catch a wrong mapping.
    if abs(scipy_value - reference) > 1e-9 * scale:
        failures.append("fixed_quad's value is far from the closed form")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
