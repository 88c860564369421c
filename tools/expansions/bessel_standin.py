"""The zeros j_{nu,k} of the Bessel function J_nu of real order nu > -1, as
double-doubles, and V = 1 / (j J_{nu+1}(j)^2), rounded to a double.

A stand-in: the C++ port takes both from core/src/special/bessel_zeros (in
double and double-double, another developer's work), whose interface gives a
zero and this V by index. Here they come from mpmath (besseljzero, besselj)
at 30 digits, rounded once, cached by (nu, k): the model's own arithmetic
starts from these doubles, as the C++ will. V is what the weights need:
J_nu'(j) = -J_{nu+1}(j) at a zero of J_nu (DLMF 10.6.2).
"""

import functools

import mpmath
import numpy as np

DIGITS = 30


def negative_order_zero(nu, k):
    """mpmath's besseljzero takes nu >= 0 only. For -1 < nu < 0 the zeros of
    J_nu and J_{nu+1} interlace, j_{nu+1,k-1} < j_{nu,k} < j_{nu+1,k}
    (DLMF 10.21(i)), so each is found in that bracket."""
    low = mpmath.besseljzero(nu + 1, k - 1) if k > 1 else mpmath.mpf(10) ** -(DIGITS // 2)
    high = mpmath.besseljzero(nu + 1, k)
    inside = mpmath.findroot(lambda x: mpmath.besselj(nu, x), (low, high), solver="illinois", verify=False)
    return mpmath.findroot(lambda x: mpmath.besselj(nu, x), inside)


@functools.cache
def zero(nu, k):
    with mpmath.workdps(DIGITS):
        order = mpmath.mpf(nu)
        j = mpmath.besseljzero(order, k) if nu >= 0 else negative_order_zero(order, k)
        v = 1 / (j * mpmath.besselj(mpmath.mpf(nu) + 1, j) ** 2)
        high = float(j)
        return high, float(j - high), float(v)


def zeros(nu, ks):
    """Arrays (j high, j low, V) for the indexes ks (each >= 1)."""
    triples = [zero(float(nu), int(k)) for k in ks]
    if not triples:
        return np.zeros(0), np.zeros(0), np.zeros(0)
    return tuple(np.array(column) for column in zip(*triples, strict=True))
