#!/usr/bin/env python3
"""The figures of docs/statistics.md: the A/B test with Beta(10^4, 9*10^4)
posteriors, and E[g(X)] by quorix.expect against n beside SciPy's
dist.expect (adaptive quadrature), error and time.

  statistics-convergence.png  left: the relative error of
                              quorix.expect(g, dist, n=n) against n, SciPy's
                              as a dashed line of the same colour; right:
                              the time of one call.

The exact values come from mpmath at 30 digits (closed forms where there
are, its quadrature elsewhere). Times are the least of several calls in this
process; on a loaded machine only their ratios within one run mean anything.
The script prints every figure the page quotes.

Usage (from the checkout, after a build in build/):
  tools/dev sh -c 'PYTHONPATH=build/python python3 docs/plots/statistics_figures.py'
"""

import functools
import math
import pathlib
import time
import warnings

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import mpmath  # noqa: E402
import numpy as np  # noqa: E402
import scipy.special  # noqa: E402
import scipy.stats as stats  # noqa: E402

import quorix  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ORDERS = [1, 2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64, 90, 128]
# Errors of 0 are drawn at this floor.
FLOOR = 1e-18
mpmath.mp.dps = 30


def beta_cos(a, b, loc, scale):
    """E[cos(loc + scale T)], T ~ Beta(a, b): Re e^(i loc) 1F1(a; a + b; i scale)."""
    return mpmath.re(mpmath.exp(1j * loc) * mpmath.hyp1f1(a, a + b, 1j * scale))


def logistic_normal(mu, sigma):
    """E[1/(1 + e^-X)], X ~ N(mu, sigma^2), by mpmath's quadrature (the
    integrand is below e^-800 beyond |z| = 40)."""

    def integrand(z):
        return mpmath.npdf(z) / (1 + mpmath.exp(-(mu + sigma * z)))

    return mpmath.quad(integrand, [-40, 0, 40])


def sigmoid(x):
    return 1.0 / (1.0 + np.exp(-x))


# (label, dist, g, E[g(X)]).
CASES = [
    (
        "logistic-normal: E[1/(1+e^-X)], X ~ N(0.5, 2^2)",
        stats.norm(0.5, 2.0),
        sigmoid,
        logistic_normal(0.5, 2),
    ),
    (
        "E[cos X], X ~ Beta(2.5, 0.75) on [1, 4]",
        stats.beta(2.5, 0.75, 1.0, 3.0),
        np.cos,
        beta_cos(2.5, 0.75, 1, 3),
    ),
    ("E[cos X], X ~ Beta(0.01, 0.02)", stats.beta(0.01, 0.02), np.cos, beta_cos(0.01, 0.02, 0, 1)),
    ("E[cos X], X ~ Gamma(2.5)", stats.gamma(2.5), np.cos, mpmath.re((1 - 1j) ** mpmath.mpf(-2.5))),
]


def seconds(call, repeats):
    """The least time of `repeats` calls."""
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def error(value, exact):
    return max(float(abs(mpmath.mpf(float(value)) - exact) / abs(exact)), FLOOR)


def scipy_expect(dist, g):
    """dist.expect(g) and whether SciPy warned that it did not converge."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        value = dist.expect(g)
    return value, bool(caught)


def measure(label, dist, g, exact):
    """The errors and times of quorix.expect at ORDERS and of dist.expect, printed."""
    errors = [error(quorix.expect(g, dist, n=n), exact) for n in ORDERS]
    times = [seconds(functools.partial(quorix.expect, g, dist, n=n), 20) for n in ORDERS]
    scipy_value, warned = scipy_expect(dist, g)
    scipy_error = error(scipy_value, exact)
    scipy_time = seconds(functools.partial(scipy_expect, dist, g), 5)
    print(label)
    print(
        "  quorix.expect relative error: "
        + " ".join(f"{n}:{e:.1e}" for n, e in zip(ORDERS, errors, strict=True))
    )
    print(
        "  quorix.expect time (s):       "
        + " ".join(f"{n}:{t:.1e}" for n, t in zip(ORDERS, times, strict=True))
    )
    warning = " (SciPy warned: IntegrationWarning)" if warned else ""
    print(f"  dist.expect: relative error {scipy_error:.1e}, time {scipy_time:.1e} s{warning}")
    return errors, times, scipy_error, scipy_time


def log_beta(x, y):
    return mpmath.loggamma(x) + mpmath.loggamma(y) - mpmath.loggamma(x + y)


def probability_b_beats_a(a_a, b_a, a_b, b_b):
    """P(p_B > p_A) for p_A ~ Beta(a_a, b_a), p_B ~ Beta(a_b, b_b), a_b a
    whole number: the finite sum over i < a_b of
    B(a_a + i, b_a + b_b) / ((b_b + i) B(1 + i, b_b) B(a_a, b_a)),
    each term from log-beta functions."""
    return mpmath.fsum(
        mpmath.exp(
            log_beta(a_a + i, b_a + b_b) - mpmath.log(b_b + i) - log_beta(1 + i, b_b) - log_beta(a_a, b_a)
        )
        for i in range(a_b)
    )


def ab_test():
    """P(p_B > p_A) by quorix.expect, dist.expect and Monte Carlo, and what
    SciPy's shifted Jacobi rule does with the Beta(10^4, 9*10^4) weight."""
    a, b = stats.beta(10_000, 90_000), stats.beta(10_250, 89_750)
    exact = probability_b_beats_a(10_000, 90_000, 10_250, 89_750)
    print(f"A/B test: P(p_B > p_A) = {mpmath.nstr(exact, 17)} (mpmath)")
    quorix_time = seconds(functools.partial(quorix.expect, b.sf, a), 20)
    print(
        f"  quorix.expect(b.sf, a): relative error {error(quorix.expect(b.sf, a), exact):.1e}, time {quorix_time:.1e} s"
    )
    for n in (8, 16, 32):
        print(
            f"  quorix.expect(b.sf, a, n={n}): relative error {error(quorix.expect(b.sf, a, n=n), exact):.1e}"
        )
    value, warned = scipy_expect(a, b.sf)
    scipy_time = seconds(functools.partial(scipy_expect, a, b.sf), 5)
    warning = " (SciPy warned: IntegrationWarning)" if warned else ""
    print(f"  a.expect(b.sf): relative error {error(value, exact):.1e}, time {scipy_time:.1e} s{warning}")
    draws = 10**6
    rng = np.random.default_rng(2027)
    start = time.perf_counter()
    wins = np.mean(b.rvs(draws, random_state=rng) > a.rvs(draws, random_state=rng))
    monte_carlo_time = time.perf_counter() - start
    print(
        f"  Monte Carlo, {draws} draws: relative error {error(wins, exact):.1e}, time {monte_carlo_time:.1e} s"
    )
    try:
        scipy.special.roots_sh_jacobi(64, 100_000 - 1, 10_000)
    except OverflowError as raised:
        print(f"  scipy.special.roots_sh_jacobi(64, 100_000 - 1, 10_000): {raised!r}")


def large_parameters():
    """The relative errors of the rule's mean and variance for parameters
    whose plain family weights no double holds."""
    print("large parameters: relative error of the rule's mean and variance at n = 2, 10, 40")
    for label, dist in [
        ("Beta(10^4, 9*10^4)", stats.beta(1e4, 9e4)),
        ("Gamma(10^6)", stats.gamma(1e6)),
        ("Normal(10^8, 10^-3)", stats.norm(1e8, 1e-3)),
        ("Beta(0.01, 0.02)", stats.beta(0.01, 0.02)),
    ]:
        errors = []
        for n in (2, 10, 40):
            x, w = quorix.distribution_rule(dist, n)
            mean = math.fsum(w * x)
            variance = math.fsum(w * (x - mean) ** 2)
            errors.append(f"{abs(mean / dist.mean() - 1):.1e} {abs(variance / dist.var() - 1):.1e}")
        print(f"  {label:<20} " + " | ".join(errors))


def main():
    large_parameters()
    ab_test()
    figure, (left, right) = plt.subplots(1, 2, figsize=(12, 5))
    for i, case in enumerate(CASES):
        color = f"C{i}"
        errors, times, scipy_error, scipy_time = measure(*case)
        left.semilogy(ORDERS, errors, marker="o", markersize=4, color=color, label=case[0])
        left.axhline(scipy_error, color=color, linestyle="--", linewidth=1)
        right.loglog(ORDERS, times, marker="o", markersize=4, color=color, label=case[0])
        right.axhline(scipy_time, color=color, linestyle="--", linewidth=1)
    left.axhline(2.0**-53, color="k", linewidth=0.6, linestyle=":")
    left.set_ylim(FLOOR / 2, 10)
    left.set_xlabel("order n of the rule")
    left.set_ylabel("relative error (0 drawn at 1e-18)")
    left.set_title("error: quorix.expect (points), dist.expect (dashed)")
    left.legend(fontsize=8, loc="upper right")
    right.set_xlabel("order n of the rule")
    right.set_ylabel("seconds per call (least of several)")
    right.set_title("time: quorix.expect (points), dist.expect (dashed)")
    figure.tight_layout()
    figure.savefig(HERE / "statistics-convergence.png", dpi=110)


if __name__ == "__main__":
    main()
