"""quorix.distribution_rule and quorix.expect: the rules of scipy.stats
distributions (weights, nodes in the support, mean and variance against
SciPy), expectations against mpmath, parameters far outside what the
families' plain weights can hold, and the errors of bad input."""

import math
import subprocess
import sys
from fractions import Fraction

import mpmath
import numpy as np
import pytest
import scipy.stats as stats

import quorix
from quorix import _ext

mpmath.mp.dps = 30

# Every supported distribution, away from its standard form where it has
# one, so that loc, scale and the shape parameters all enter.
DISTRIBUTIONS = {
    "norm": stats.norm(0.0, 1.0),
    "norm-loc-scale": stats.norm(-3.0, 2.5),
    "lognorm": stats.lognorm(0.5, loc=1.0, scale=2.0),
    "uniform": stats.uniform(-1.5, 4.0),
    "beta": stats.beta(2.5, 0.75, loc=1.0, scale=3.0),
    "beta-by-name": stats.beta(a=3.0, b=7.0, scale=0.5),
    # Jacobi parameters near -1, where SciPy's dist.expect reports its
    # integral "probably divergent" and is off in the second digit.
    "beta-small-shapes": stats.beta(0.01, 0.02),
    "gamma": stats.gamma(0.4, loc=-1.0, scale=3.0),
    "expon": stats.expon(2.0, 0.5),
    "chi2": stats.chi2(5.0, loc=1.0, scale=0.75),
    "arcsine": stats.arcsine(-2.0, 5.0),
    "semicircular": stats.semicircular(0.5, 1.5),
}


def moments(x, w):
    mean = math.fsum(w * x)
    return mean, math.fsum(w * (x - mean) ** 2)


@pytest.mark.parametrize("dist", DISTRIBUTIONS.values(), ids=DISTRIBUTIONS.keys())
@pytest.mark.parametrize("n", [1, 2, 7, 40, 101])
def test_nodes_ascend_in_the_support_and_weights_sum_to_one(dist, n):
    x, w = quorix.distribution_rule(dist, n)
    assert x.shape == w.shape == (n,) and x.dtype == w.dtype == np.float64
    lower, upper = dist.support()
    assert np.all(np.diff(x) > 0.0) and lower < x[0] and x[-1] < upper
    assert np.all(w > 0.0)
    assert abs(math.fsum(w) - 1.0) <= 1e-14


# The log-normal's moments are E[exp(k s Z)], which no Hermite rule gives
# exactly; with s = 1/2 its error at E[X^2] is below 1e-15 from n = 12.
LEAST_EXACT_ORDER = {"lognorm": 12}


@pytest.mark.parametrize("name", DISTRIBUTIONS)
@pytest.mark.parametrize("n", [2, 3, 10, 40])
def test_mean_and_variance_are_the_distributions(name, n):
    dist = DISTRIBUTIONS[name]
    n = max(n, LEAST_EXACT_ORDER.get(name, n))
    mean, variance = moments(*quorix.distribution_rule(dist, n))
    # Relative to the spread where the mean is near 0.
    assert abs(mean - dist.mean()) <= 1e-13 * max(abs(dist.mean()), dist.std())
    assert abs(variance - dist.var()) <= 1e-12 * dist.var()


def beta_cos(a, b, loc, scale):
    """E[cos(loc + scale T)], T ~ Beta(a, b): the real part of
    e^(i loc) 1F1(a; a + b; i scale), the characteristic function."""
    return mpmath.re(mpmath.exp(1j * loc) * mpmath.hyp1f1(a, a + b, 1j * scale))


def lognorm_exp_minus(s, loc, scale):
    """E[e^-X] for X = loc + scale e^(s Z), over z in [-40, 12]: beyond, the
    integrand is below e^-800 (and mpmath's exp of exp of its far nodes
    would fault)."""

    def integrand(z):
        return mpmath.npdf(z) * mpmath.exp(-(loc + scale * mpmath.exp(s * z)))

    return mpmath.quad(integrand, [-40, 0, 12])


# (name, g, E[g(X)] in mpmath): cos on the bounded supports and the line,
# e^-X on the half-lines (whose rules converge slowly for oscillating g).
EXPECTATIONS = {
    "norm/cos": ("norm", np.cos, lambda: mpmath.exp(-0.5)),
    "norm/exp": ("norm", np.exp, lambda: mpmath.exp(0.5)),
    "norm-loc-scale/cos": ("norm-loc-scale", np.cos, lambda: mpmath.cos(-3) * mpmath.exp(-(2.5**2) / 2)),
    "lognorm/exp-minus": ("lognorm", lambda x: np.exp(-x), lambda: lognorm_exp_minus(0.5, 1, 2)),
    "uniform/cos": ("uniform", np.cos, lambda: (mpmath.sin(2.5) - mpmath.sin(-1.5)) / 4),
    "beta/cos": ("beta", np.cos, lambda: beta_cos(2.5, 0.75, 1, 3)),
    "beta-by-name/cos": ("beta-by-name", np.cos, lambda: beta_cos(3, 7, 0, 0.5)),
    "beta-small-shapes/cos": ("beta-small-shapes", np.cos, lambda: beta_cos(0.01, 0.02, 0, 1)),
    "gamma/exp-minus": ("gamma", lambda x: np.exp(-x), lambda: mpmath.e * 4 ** mpmath.mpf(-0.4)),
    "expon/exp-minus": ("expon", lambda x: np.exp(-x), lambda: mpmath.exp(-2) / 1.5),
    "chi2/exp-minus": ("chi2", lambda x: np.exp(-x), lambda: mpmath.exp(-1) * mpmath.mpf(2.5) ** -2.5),
    "arcsine/cos": ("arcsine", np.cos, lambda: beta_cos(0.5, 0.5, -2, 5)),
    "semicircular/cos": ("semicircular", np.cos, lambda: mpmath.cos(0.5) * 2 * mpmath.besselj(1, 1.5) / 1.5),
}


@pytest.mark.parametrize("name, g, exact", EXPECTATIONS.values(), ids=EXPECTATIONS.keys())
@pytest.mark.parametrize("n", [40, None], ids=["n=40", "default"])
def test_expectations_against_mpmath(name, g, exact, n):
    orders = {} if n is None else {"n": n}
    value = quorix.expect(g, DISTRIBUTIONS[name], **orders)
    assert type(value) is float
    assert abs(value - exact()) <= 1e-12 * abs(exact())


# Parameters whose plain family weights are far beyond the doubles
# (e^36700 for the Beta, e^(1.3 10^7) for the Gamma), a normal whose nodes
# are 10^-11 of the mean apart (Beta(0.01, 0.02) is in DISTRIBUTIONS).
# The normalised weights are as accurate as the log weights, whose size L
# leaves them a relative error of about 2^-53 L: 4e-12 (Beta) and 1.4e-9
# (Gamma), times sigma/mu in the mean and doubled in the variance. The
# normal's nodes are held to half an ulp of 10^8, 7.5e-6 sigma, so its
# variance to twice that. (dist, mean and variance errors allowed.)
LARGE = {
    "beta(1e4, 9e4)": (stats.beta(1e4, 9e4), 1e-13, 2e-11),
    "gamma(1e6)": (stats.gamma(1e6), 3e-12, 5e-9),
    "norm(1e8, 1e-3)": (stats.norm(1e8, 1e-3), 1e-13, 2e-5),
}


@pytest.mark.parametrize("dist, mean_error, variance_error", LARGE.values(), ids=LARGE.keys())
@pytest.mark.parametrize("n", [2, 10, 40])
def test_large_parameters_give_finite_rules_with_the_right_moments(dist, mean_error, variance_error, n):
    x, w = quorix.distribution_rule(dist, n)
    assert np.all(np.isfinite(x)) and np.all(w > 0.0)
    assert abs(math.fsum(w) - 1.0) <= 1e-14
    mean, variance = moments(x, w)
    assert abs(mean - dist.mean()) <= mean_error * dist.mean()
    assert abs(variance - dist.var()) <= variance_error * dist.var()


def chebyshev_first_nodes(n):
    return [mpmath.cos((2 * k - 1) * mpmath.pi / (2 * n)) for k in range(n, 0, -1)]


def chebyshev_second_nodes(n):
    return [mpmath.cos(k * mpmath.pi / (n + 1)) for k in range(n, 0, -1)]


def cosines_of_jacobi_angles(alpha, beta):
    """The exact cosines of the Jacobi family's own angles (taken as exact):
    how far the nodes are from them is the error of the mapping alone."""
    family = _ext.FAMILIES["jacobi"]
    return lambda n: [mpmath.cos(theta) for theta in _ext.family_angles(family, n, alpha, beta)[0].tolist()]


# A node near an end of a bounded support lies at a distance from it that
# t = (1 + x)/2 would hold only to 1e-16 absolute: 8e-12 of the smallest
# distance of the arcsine rule from its correctly rounded x, and more for
# x less accurate; and pi - theta from a double theta near pi only to half
# an ulp of pi (1.4e-13 of the Chebyshev rules' smallest angle). Formed
# from the angle to the nearer end, the node keeps that angle's accuracy: a
# few ulp of the distance (the Chebyshev rules' angles are correctly
# rounded; the Beta's are held against the cosines of the family's own
# angles, whose rounding near pi is that 1.4e-13 again), beside the node's
# own rounding (to half an ulp of 1 near the end t = 1). (dist, n, exact
# nodes, relative bound on the distance.)
NEAR_ENDS = {
    "beta": (stats.beta(0.5, 2e4), 20, cosines_of_jacobi_angles(2e4 - 1, -0.5), 1e-12),
    "beta-mirrored": (stats.beta(2e4, 0.5, -1.0, 2.0), 20, cosines_of_jacobi_angles(-0.5, 2e4 - 1), 1e-12),
    "arcsine": (stats.arcsine(), 1000, chebyshev_first_nodes, 1e-15),
    "semicircular": (stats.semicircular(1.0, 1.0), 1000, chebyshev_second_nodes, 1e-15),
}


@pytest.mark.parametrize("dist, n, exact_nodes, relative", NEAR_ENDS.values(), ids=NEAR_ENDS.keys())
def test_nodes_keep_their_distance_from_the_nearer_end(dist, n, exact_nodes, relative):
    x, _ = quorix.distribution_rule(dist, n)
    a, b = dist.support()
    for node, exact in zip(x, exact_nodes(n), strict=True):
        t = a + (b - a) * (1 + exact) / 2
        gap = min(t - a, b - t)
        assert abs(node - t) <= abs(np.spacing(node)) / 2 + relative * gap


def cancelling(t):
    """Values of 1e17 that cancel beside ones near 1, so that a sum that
    rounds as it goes keeps few of the small ones' digits."""
    return np.where(np.arange(len(t)) % 2 == 0, 1e17, -1e17) + t


# Funcs of the shapes and kinds expect sums: along the last axis, real and
# complex parts alike.
SUMMED = {
    "real": cancelling,
    "vector": lambda t: np.stack([cancelling(t), cancelling(t[::-1]) * 1e-30, np.cos(t)]),
    "strided": lambda t: np.stack([cancelling(t), np.cos(t)], axis=1).T,
    "complex": lambda t: cancelling(t) + 1j * cancelling(t[::-1]),
}


@pytest.mark.parametrize("func", SUMMED.values(), ids=SUMMED.keys())
def test_expect_is_the_correctly_rounded_sum_of_its_terms(func):
    dist, n = stats.uniform(), 41
    x, w = quorix.distribution_rule(dist, n)
    terms = w * func(x)

    def rounded_sum(parts):
        return [float(sum(Fraction(p) for p in row)) for row in np.reshape(parts, (-1, n)).tolist()]

    value = quorix.expect(func, dist, n=n)
    assert np.shape(value) == terms.shape[:-1]
    assert np.ravel(np.real(value)).tolist() == rounded_sum(terms.real)
    assert np.ravel(np.imag(value)).tolist() == rounded_sum(terms.imag)


@pytest.mark.parametrize("values, expected", [([np.inf, 1.0], np.inf), ([np.inf, -np.inf], np.nan)])
def test_expect_adds_non_finite_values_as_ieee_arithmetic_does(values, expected):
    value = quorix.expect(lambda t: np.array(values), stats.uniform(), n=2)
    np.testing.assert_equal(value, expected)


BAD_DISTRIBUTIONS = {
    "a string": ("norm", TypeError, "frozen scipy.stats distribution"),
    "None": (None, TypeError, "frozen scipy.stats distribution"),
    "an unfrozen family": (stats.norm, TypeError, r"scipy.stats.norm\(...\)"),
    "another distribution": (stats.cauchy(), ValueError, "cauchy.*norm, lognorm, gamma"),
    "a discrete one": (stats.poisson(3.0), ValueError, "poisson.*semicircular"),
    "a support of its own": (type(stats.norm)(a=0.0, name="norm")(), ValueError, "supported"),
    "a shape outside": (stats.beta(-1.0, 2.0), ValueError, "beta: the parameter a must be positive"),
    "a scale of 0": (stats.norm(0.0, 0.0), ValueError, "scale must be positive"),
    "a negative scale": (stats.expon(scale=-1.0), ValueError, "scale must be positive"),
    "an infinite loc": (stats.norm(np.inf), ValueError, "loc must be finite"),
    "a shape of nan": (stats.gamma(np.nan), ValueError, "a must be finite"),
    "an array of shapes": (stats.gamma([1.0, 2.0]), ValueError, "not an array"),
}


@pytest.mark.parametrize("dist, error, match", BAD_DISTRIBUTIONS.values(), ids=BAD_DISTRIBUTIONS.keys())
def test_bad_distributions_are_refused(dist, error, match):
    with pytest.raises(error, match=match):
        quorix.distribution_rule(dist, 5)
    with pytest.raises(error, match=match):
        quorix.expect(np.cos, dist)


@pytest.mark.parametrize(
    "n, error", [(0, ValueError), (-1, ValueError), (2.0, TypeError), (2.5, TypeError), ("3", TypeError)]
)
def test_bad_orders_meet_the_packages_errors(n, error):
    with pytest.raises(error, match="the order n"):
        quorix.distribution_rule(stats.norm(), n)
    with pytest.raises(error, match="the order n"):
        quorix.expect(np.cos, stats.norm(), n=n)


def test_expect_refuses_a_func_that_is_not_callable():
    with pytest.raises(TypeError, match="func must be callable"):
        quorix.expect(1.0, stats.norm())


def test_the_package_imports_and_refuses_without_scipy():
    script = (
        "import sys; sys.modules['scipy'] = None\n"
        "import quorix\n"
        "try:\n"
        "    quorix.distribution_rule(object(), 3)\n"
        "except TypeError as error:\n"
        "    print(error)\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True)
    assert "frozen scipy.stats distribution" in done.stdout
