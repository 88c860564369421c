"""Gauss rules of probability distributions, and expectations under them.

Where the density of a distribution is, after a change of variable, the
weight function of a classical family, the n-point Gauss rule of the family
is the n-point rule of the distribution: the nodes are mapped, the weights
divided by their sum. The rule gives E[p(X)] exactly (to rounding) for every
polynomial p of degree up to 2n - 1 (of log X for the log-normal):

    distribution               family (weight)                    node
    norm(loc, scale)           Hermite e^(-x^2)                   loc + sqrt(2) scale x
    lognorm(s, loc, scale)     Hermite e^(-x^2)                   loc + scale exp(sqrt(2) s x)
    gamma(a, loc, scale)       Laguerre x^(a-1) e^(-x)            loc + scale x
    expon(loc, scale)          Laguerre e^(-x)                    loc + scale x
    chi2(df, loc, scale)       Laguerre x^(df/2-1) e^(-x)         loc + 2 scale x
    uniform(loc, scale)        Legendre 1                         on [loc, loc + scale]
    beta(a, b, loc, scale)     Jacobi (1-x)^(b-1) (1+x)^(a-1)     on [loc, loc + scale]
    arcsine(loc, scale)        Chebyshev 1/sqrt(1-x^2)            on [loc, loc + scale]
    semicircular(loc, scale)   Chebyshev sqrt(1-x^2)              on [loc - scale, loc + scale]

The normal density in X is e^(-z^2/2) with z = (X - loc)/scale, that is
e^(-x^2) with x = z/sqrt(2). Beta's t^(a-1) (1-t)^(b-1) on [0, 1] becomes,
under t = (1 + x)/2, (1 + x)^(a-1) (1 - x)^(b-1): the Jacobi weight
(1 - x)^alpha (1 + x)^beta with alpha = b - 1 (the end t = 1) and
beta = a - 1 (the end t = 0). A chi-squared variable of df degrees is a
gamma variable of shape df/2 and scale 2; the arcsine law is Beta(1/2, 1/2),
the first kind's weight on [0, 1], and the semicircle law the second kind's
on [-1, 1].

Weights. The family's own weights can lie far outside the range of doubles
(the Jacobi weights of Beta(10^4, 9*10^4) are near e^36700, the Laguerre
ones of Gamma(10^6) near e^(1.3*10^7)), while the distribution's are
moderate numbers. So the rule is taken with the logarithms of the weights
and normalised by the log-sum-exp step: p = exp(log w - max log w), which
lie in (0, 1] with at least one 1, then p / sum(p), with the sum correctly
rounded (math.fsum). No shape parameter can make that under- or overflow;
only a weight below 2^-1075 of the largest, which no double holds, becomes
0. Each normalised weight is then as accurate as the logarithms: a log
weight of size L is known at best to half an ulp of L in absolute terms, a
relative error of the weight itself of about 2^-53 L (4e-12 for
Beta(10^4, 9*10^4), 1e-9 for Gamma(10^6)), which the mean and the variance
of the rule inherit.

Nodes on an interval. A node x = cos(theta) near -1 holds its distance
1 + x from that end only to absolute accuracy, so mapping t = (1 + x)/2
would give the small nodes of a Beta rule to a few digits. The library's
rule on [a, b] forms each node from its angle phi to the nearer end of
[-1, 1], 1 -+ x = 2 sin^2(phi/2), computed as such (not as pi - theta, which
would hold a small phi only to half an ulp of pi), so that every node keeps
its distance from the nearer end of the support.
"""

import dataclasses
import importlib
import inspect
import math
import typing
from collections.abc import Callable
from typing import Any, SupportsIndex

import numpy as np
import numpy.typing as npt

from . import _ext
from ._errors import (
    not_a_distribution,
    not_callable,
    not_frozen,
    parameter_outside,
    unsupported_distribution,
)
from ._exact_sum import sum_along_last_axis
from ._interval import FloatArray
from ._legendre import gauss_legendre
from ._orders import rule_order

# The order of expect's rule unless the caller gives one: exact for
# polynomials of degree up to 127; for the analytic functions measured in
# docs/statistics.md within 1e-14 of E[g(X)] but where g has poles near the
# support (the logistic function under a wide normal: 7e-11), at a fraction
# of the time of SciPy's adaptive dist.expect.
DEFAULT_ORDER = 64

SQRT2 = math.sqrt(2.0)

Rule = tuple[FloatArray, FloatArray]


def normalised(w: FloatArray) -> FloatArray:
    """Positive weights divided by their correctly rounded sum: each quotient
    rounds once, so their sum is 1 within an ulp."""
    return w / math.fsum(w)


def normalised_from_logs(log_w: FloatArray) -> FloatArray:
    """The weights whose logarithms are log_w, divided by their sum."""
    return normalised(np.exp(log_w - np.max(log_w)))


@dataclasses.dataclass(frozen=True)
class OnLine:
    """A distribution on the line or a half-line: the rule of the family
    with parameters(*shapes), its nodes x placed by place(x, loc, scale, *shapes)."""

    family: str
    parameters: Callable[..., tuple[float, float]]
    place: Callable[..., FloatArray]

    def rule(self, n: int, shapes: tuple[float, ...], loc: float, scale: float) -> Rule:
        family = _ext.FAMILIES[self.family]
        x, log_w = _ext.family_rule(family, n, *self.parameters(*shapes), log_weights=True)
        return self.place(x, loc, scale, *shapes), normalised_from_logs(log_w)


@dataclasses.dataclass(frozen=True)
class OnInterval:
    """A distribution on the interval ends(loc, scale): the rule of the
    [-1, 1] family with parameters(*shapes), mapped there by the library from
    the angles of its nodes to the nearer end; the log weights' shift by
    (alpha + beta + 1) log((b - a)/2) goes with the normalisation."""

    family: str
    parameters: Callable[..., tuple[float, float]]
    ends: Callable[[float, float], tuple[float, float]]

    def rule(self, n: int, shapes: tuple[float, ...], loc: float, scale: float) -> Rule:
        family = _ext.FAMILIES[self.family]
        ends = self.ends(loc, scale)
        t, log_w = _ext.family_rule(family, n, *self.parameters(*shapes), log_weights=True, interval=ends)
        return t, normalised_from_logs(log_w)


@dataclasses.dataclass(frozen=True)
class Uniform:
    """The uniform distribution on [loc, loc + scale]: the package's
    Gauss–Legendre rule there (correctly rounded on [-1, 1], each node
    mapped from its distance to the nearer end)."""

    def rule(self, n: int, shapes: tuple[float, ...], loc: float, scale: float) -> Rule:
        t, w = gauss_legendre(n, loc, loc + scale)
        return t, normalised(w)


# The families' parameters (alpha, beta) from the shape parameters.


def no_parameters(*shapes: float) -> tuple[float, float]:
    return 0.0, 0.0


def gamma_parameters(a: float) -> tuple[float, float]:
    return a - 1.0, 0.0


def chi2_parameters(df: float) -> tuple[float, float]:
    return 0.5 * df - 1.0, 0.0


def beta_parameters(a: float, b: float) -> tuple[float, float]:
    return b - 1.0, a - 1.0


# The nodes of the Hermite and Laguerre rules placed in the support.


def normal_nodes(x: FloatArray, loc: float, scale: float) -> FloatArray:
    return loc + (SQRT2 * scale) * x


def lognormal_nodes(x: FloatArray, loc: float, scale: float, s: float) -> FloatArray:
    return loc + scale * np.exp((SQRT2 * s) * x)


def scaled_nodes(x: FloatArray, loc: float, scale: float, *shapes: float) -> FloatArray:
    return loc + scale * x


def chi2_nodes(x: FloatArray, loc: float, scale: float, df: float) -> FloatArray:
    return loc + (2.0 * scale) * x


# The supports of the bounded distributions.


def from_loc(loc: float, scale: float) -> tuple[float, float]:
    return loc, loc + scale


def about_loc(loc: float, scale: float) -> tuple[float, float]:
    return loc - scale, loc + scale


DISTRIBUTIONS: dict[str, OnLine | OnInterval | Uniform] = {
    "norm": OnLine("hermite", no_parameters, normal_nodes),
    "lognorm": OnLine("hermite", no_parameters, lognormal_nodes),
    "gamma": OnLine("laguerre", gamma_parameters, scaled_nodes),
    "expon": OnLine("laguerre", no_parameters, scaled_nodes),
    "chi2": OnLine("laguerre", chi2_parameters, chi2_nodes),
    "uniform": Uniform(),
    "beta": OnInterval("jacobi", beta_parameters, from_loc),
    "arcsine": OnInterval("chebyshev_first", no_parameters, from_loc),
    "semicircular": OnInterval("chebyshev_second", no_parameters, about_loc),
}


def scipy_stats() -> Any:
    """scipy.stats, imported on first use (the package needs no SciPy), or
    None where it cannot be imported: then nothing is a distribution of it."""
    try:
        return importlib.import_module("scipy.stats")
    except ImportError:
        return None


@dataclasses.dataclass(frozen=True)
class Frozen:
    """What a frozen distribution holds: its name, shape parameters, loc, scale."""

    name: str
    shapes: tuple[float, ...]
    loc: float
    scale: float


def read_distribution(dist: object) -> Frozen:
    """The name and parameters of a frozen scipy.stats distribution with a
    row in DISTRIBUTIONS; TypeError for anything that is not one,
    ValueError for another distribution or parameters outside its domain."""
    stats = scipy_stats()
    if stats is not None and isinstance(dist, stats.rv_continuous | stats.rv_discrete):
        raise not_frozen(dist.name)
    if stats is None or not isinstance(dist, stats.distributions.rv_frozen):
        raise not_a_distribution(dist)
    generator = typing.cast(Any, dist).dist
    standard: Any = getattr(stats, generator.name, None)
    # The class and the support of SciPy's own instance: a generator made
    # anew under the same name, or with a support of its own, is another
    # distribution.
    if (
        generator.name not in DISTRIBUTIONS
        or type(generator) is not type(standard)
        or (generator.a, generator.b) != (standard.a, standard.b)
    ):
        raise unsupported_distribution(generator.name, list(DISTRIBUTIONS))
    return checked_parameters(generator.name, generator.shapes, dist.args, dist.kwds)


def checked_parameters(name: str, shapes: str | None, args: tuple[Any, ...], kwds: dict[str, Any]) -> Frozen:
    """The parameters as SciPy binds them (shapes, then loc and scale, by
    position or name), each a finite real number, the shapes and the scale
    positive (the domain of every supported distribution)."""
    shape_names = [s.strip() for s in shapes.split(",")] if shapes else []
    positional = inspect.Parameter.POSITIONAL_OR_KEYWORD
    signature = inspect.Signature(
        [inspect.Parameter(s, positional) for s in shape_names]
        + [
            inspect.Parameter("loc", positional, default=0.0),
            inspect.Parameter("scale", positional, default=1.0),
        ]
    )
    bound = signature.bind(*args, **kwds)
    bound.apply_defaults()
    values = {key: real_parameter(name, key, value) for key, value in bound.arguments.items()}
    for key in [*shape_names, "scale"]:
        if not values[key] > 0.0:
            raise parameter_outside(name, key, values[key], "positive and finite")
    return Frozen(name, tuple(values[s] for s in shape_names), values["loc"], values["scale"])


def real_parameter(distribution: str, name: str, value: Any) -> float:
    """A parameter as a float: a finite real number, not an array of them."""
    if np.ndim(value) != 0 or np.iscomplexobj(value):
        raise parameter_outside(
            distribution, name, value, "a real number (one distribution, not an array of them)"
        )
    number = float(value)
    if not math.isfinite(number):
        raise parameter_outside(distribution, name, value, "finite")
    return number


def distribution_rule(dist: object, n: SupportsIndex) -> Rule:
    """The n-point Gauss rule of a probability distribution.

    Parameters
    ----------
    dist : frozen scipy.stats distribution
        One of norm, lognorm, uniform, beta, gamma, expon, chi2, arcsine,
        semicircular, with its parameters (loc and scale too), as
        scipy.stats.beta(2.0, 5.0, loc=1.0).
    n : int
        The number of nodes, at least 1; an integer, not a float.

    Returns
    -------
    x : ndarray
        The nodes, ascending in the support of dist.
    w : ndarray
        The weights, positive (but for those below 2^-1075 of the largest,
        which are 0) and summing to 1 within an ulp.

    sum(w * g(x)) is E[g(X)] exactly (to rounding) for every polynomial g
    of degree up to 2n - 1 (for lognorm: a polynomial in log(X - loc)): the
    rule is the Gauss rule of the density. The rule is made from the
    logarithms of the family's weights, so no parameters over- or underflow
    (Beta(10^4, 9*10^4) and Gamma(10^6) are ordinary rules); the module's
    docstring gives each distribution's family and how the nodes keep their
    distance from the ends of a bounded support.

    Raises TypeError for anything that is not a frozen scipy.stats
    distribution (a family such as scipy.stats.norm itself included),
    ValueError for other distributions (naming the supported ones), for
    parameters outside the distribution's domain or arrays of them, and the
    package's errors of the order n.
    """
    frozen = read_distribution(dist)
    m = rule_order(n)
    return DISTRIBUTIONS[frozen.name].rule(m, frozen.shapes, frozen.loc, frozen.scale)


def expect(
    func: Callable[[FloatArray], npt.ArrayLike], dist: object, *, n: SupportsIndex = DEFAULT_ORDER
) -> Any:
    """E[func(X)] for X distributed as dist, by its n-point Gauss rule.

    Parameters
    ----------
    func : callable
        Called once as func(x) with the nodes x of distribution_rule(dist, n),
        a 1-D float64 array; returns the values there, of shape (n,) or, for
        a vector-valued func, (..., n).
    dist : frozen scipy.stats distribution
        As in distribution_rule.
    n : int, optional, keyword only
        The order of the rule, 64 by default: exact for polynomials of
        degree up to 127 (docs/statistics.md shows how E[g(X)] converges in n).

    Returns
    -------
    float, complex or ndarray
        The expectation, of the shape func returns less its last axis.

    Each term w_i func(x_i) rounds once and their sum along the last axis is
    then correctly rounded (quorix._exact_sum), whatever the order or the
    size of the terms. Raises what distribution_rule raises, and TypeError
    for a func that is not callable.
    """
    if not callable(func):
        raise not_callable(func)
    x, w = distribution_rule(dist, n)
    return sum_along_last_axis(np.multiply(w, func(x)))
