"""Gauss–Legendre nodes and weights to 80 digits, from FLINT/Arb.

Arb's arb_hypgeom_legendre_p_ui_root encloses the k-th zero of P_n and its
weight in balls, independently of Quorix; called through ctypes, its
midpoints come back as exact fractions, so that tests can form exact
values from them (a node mapped to [a, b], a product of differences) and
measure the doubles under test against those in ulps.
"""

import ctypes
import ctypes.util
import functools
import math
from fractions import Fraction

PRECISION_BITS = 320
DIGITS = 80
ARB_STR_NO_RADIUS = 2
# An arb_t is a struct of six words on 64-bit platforms; room for more.
BALL_WORDS = 16


@functools.cache
def flint() -> ctypes.CDLL:
    name = ctypes.util.find_library("flint")
    if name is None:
        raise ImportError("FLINT (libflint) is not installed")
    library = ctypes.CDLL(name)
    library.arb_get_str.restype = ctypes.c_void_p
    library.arb_get_str.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_ulong]
    library.flint_free.argtypes = [ctypes.c_void_p]
    library.arb_hypgeom_legendre_p_ui_root.argtypes = [
        ctypes.c_void_p,
        ctypes.c_void_p,
        ctypes.c_ulong,
        ctypes.c_ulong,
        ctypes.c_long,
    ]
    return library


def midpoint(library: ctypes.CDLL, ball: ctypes.Array) -> Fraction:
    text = library.arb_get_str(ball, DIGITS, ARB_STR_NO_RADIUS)
    try:
        return Fraction(ctypes.string_at(text).decode())
    finally:
        library.flint_free(text)


@functools.cache
def exact_node(n: int, k: int) -> tuple[Fraction, Fraction]:
    """Node k of the n-point rule (k = 1 nearest +1, as GLPair counts) and
    its weight, to DIGITS significant digits."""
    library = flint()
    x = (ctypes.c_long * BALL_WORDS)()
    w = (ctypes.c_long * BALL_WORDS)()
    library.arb_init(x)
    library.arb_init(w)
    try:
        library.arb_hypgeom_legendre_p_ui_root(x, w, n, k - 1, PRECISION_BITS)
        return midpoint(library, x), midpoint(library, w)
    finally:
        library.arb_clear(x)
        library.arb_clear(w)


def exact_rule_element(n: int, i: int) -> tuple[Fraction, Fraction]:
    """Element i (0-based, nodes ascending) of the n-point rule."""
    return exact_node(n, n - i)


def ulps(computed: float, exact: Fraction) -> float:
    """The error of a double in units of the last place of the exact value."""
    return float(abs(Fraction(computed) - exact) / Fraction(math.ulp(float(exact))))
