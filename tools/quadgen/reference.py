"""High-precision Gauss rules of the classical families, by name.

Each rule comes from its three-term recurrence (recurrence.py) through
gauss.py: Newton's method in high-precision integer arithmetic from double-precision
eigenvalue starts, every node checked to be the zero of its index by the
sign changes of the Sturm sequence, the weights as Christoffel numbers
(sums of squares, relatively accurate however small) and their logarithms
from the logarithm of the mass (representable for any parameters). The
values come back as mpmath numbers, good to about 2^-(bits - 30) of their
size (of the spread of the nodes for a node near 0).

    jacobi(n, alpha, beta)   weight (1 - x)^alpha (1 + x)^beta on (-1, 1), with
                             the angles theta = arccos x; legendre(n) and
                             gegenbauer(n, lam) are its cases (0, 0) and
                             (lam - 1/2, lam - 1/2), the Chebyshev kinds
                             (-1/2, -1/2), (1/2, 1/2), (-1/2, 1/2), (1/2, -1/2)
    hermite(n)               e^(-x^2) on the real line; probabilists=True: e^(-x^2/2)
    laguerre(n, alpha)       x^alpha e^-x on (0, inf)

Cost: see gauss.py (about 3 n^2 us of one process at the default 200 bits,
2 n^2 us for symmetric weights).
"""

from dataclasses import dataclass
from fractions import Fraction

import mpmath

from . import gauss, recurrence
from .rounding import exact_fraction


@dataclass(frozen=True)
class Rule:
    """Nodes ascending, weights, their natural logarithms and, for Jacobi
    weights, the angles theta = arccos x (descending); each an mpf."""

    x: list
    w: list
    log_w: list
    theta: list | None = None

    def doubles(self, field):
        """The nearest doubles to one field ("x", "w", "log_w" or "theta")."""
        return [float(exact_fraction(value)) for value in getattr(self, field)]


def rule_of(recurrence_, n, bits, jobs, angles=False):
    rule = gauss.gauss_rule(recurrence_, n, bits, jobs)
    theta = None
    if angles:
        with mpmath.workprec(bits + gauss.GUARD_BITS):
            theta = [+mpmath.acos(x) for x in rule.nodes]
    return Rule(rule.nodes, rule.weights, rule.log_weights, theta)


def jacobi(n, alpha, beta, *, bits=gauss.DEFAULT_BITS, jobs=None):
    return rule_of(recurrence.jacobi(n, alpha, beta), n, bits, jobs, angles=True)


def legendre(n, *, bits=gauss.DEFAULT_BITS, jobs=None):
    return jacobi(n, 0, 0, bits=bits, jobs=jobs)


def gegenbauer(n, lam, *, bits=gauss.DEFAULT_BITS, jobs=None):
    """Weight (1 - x^2)^(lam - 1/2): lam is exact (a double or a Fraction)."""
    alpha = Fraction(lam) - Fraction(1, 2)
    return jacobi(n, alpha, alpha, bits=bits, jobs=jobs)


def hermite(n, *, probabilists=False, bits=gauss.DEFAULT_BITS, jobs=None):
    return rule_of(recurrence.hermite(n, probabilists), n, bits, jobs)


def laguerre(n, alpha=0, *, bits=gauss.DEFAULT_BITS, jobs=None):
    return rule_of(recurrence.laguerre(n, alpha), n, bits, jobs)
