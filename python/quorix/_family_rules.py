"""Whole rules of the families with parameters (Jacobi, Hermite, Laguerre)
from the extension, and SciPy's optional `mu` beside a rule.

The extension computes a rule without the interpreter lock and hands back
plain weights whose exact values exceed the double range as +inf; here such
a rule is refused with OverflowError naming the function whose
log_weights=True gives every weight as its logarithm, which always fits.
A weight below the range is 0 only where its exact value is below half the
smallest subnormal: that is its correct rounding, and it is kept.
"""

import math
from collections.abc import Callable

from . import _ext
from ._errors import nodes_in_memory, weights_beyond_range
from ._interval import FloatArray
from ._orders import check_fits

# A rule, with the sum of its weights where mu is asked for.
Pair = tuple[FloatArray, FloatArray]
WithMu = tuple[FloatArray, FloatArray, float]
Rule = Pair | WithMu


def with_mu(x: FloatArray, w: FloatArray, mu: bool, total: float) -> Rule:
    return (x, w, total) if mu else (x, w)


def finite_weights(rule: tuple[FloatArray, FloatArray], remedy: str) -> tuple[FloatArray, FloatArray]:
    """The rule as it is if no plain weight overflowed; OverflowError naming
    `remedy`, the function that gives the logarithms, otherwise."""
    # Two reductions, no temporary array of n flags (the weights are
    # negative on an interval given from its upper end).
    w = rule[1]
    if math.inf in (float(w.max()), -float(w.min())):
        raise weights_beyond_range(remedy)
    return rule


def computed(
    compute: Callable[..., tuple[FloatArray, FloatArray]],
    n: int,
    remedy: str,
    *arguments: object,
    log_weights: bool = False,
    **options: object,
) -> tuple[FloatArray, FloatArray]:
    """compute(*arguments, log_weights=..., **options), the n-point rule of
    an extension function, MemoryError for a rule too large, and plain
    weights beyond the double range refused."""
    check_fits(n)
    with nodes_in_memory(n):
        rule = compute(*arguments, log_weights=bool(log_weights), **options)
    return rule if log_weights else finite_weights(rule, remedy)


def family_rule(
    family: str,
    n: int,
    alpha: float = 0.0,
    beta: float = 0.0,
    *,
    remedy: str,
    log_weights: bool = False,
    interval: tuple[float, float] | None = None,
) -> tuple[FloatArray, FloatArray]:
    """The n-point rule of the named family, nodes ascending (on `interval`
    if given, a Jacobi rule mapped to it)."""
    number = _ext.FAMILIES[family]
    return computed(
        _ext.family_rule, n, remedy, number, n, alpha, beta, log_weights=log_weights, interval=interval
    )


def family_angles(
    family: str, n: int, alpha: float, beta: float, *, remedy: str, log_weights: bool = False
) -> tuple[FloatArray, FloatArray]:
    """The n-point rule of a family on [-1, 1] as (theta, w), element for
    element the rule of family_rule: theta descending in (0, pi)."""
    number = _ext.FAMILIES[family]
    return computed(_ext.family_angles, n, remedy, number, n, alpha, beta, log_weights=log_weights)
