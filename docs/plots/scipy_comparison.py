#!/usr/bin/env python3
"""The figures of docs/scipy.md: Quorix, SciPy and NumPy side by side.

  scipy-accuracy.png     the error of every node and weight of the 1000-point
                         rule, on [-1, 1] and on [0, 1], against FLINT/Arb;
  scipy-convergence.png  the error of the n-point rule on the integral of
                         t log t over [0, 1] (an endpoint singularity of the
                         derivative), SciPy's fixed_quad against Quorix's.

The reference is Arb's arb_hypgeom_legendre_p_ui_root at 320 bits (through
tests/python/arb_reference.py), independent of all three. The script also
prints the worst errors that the page quotes.

Usage (from the checkout, after a build in build/; SciPy's rule of order
10^4 takes some seconds):
  tools/dev sh -c 'PYTHONPATH=build/python python3 docs/plots/scipy_comparison.py'
"""

import pathlib
import sys
from fractions import Fraction

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import scipy.integrate  # noqa: E402
import scipy.special  # noqa: E402

import quorix  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "tests" / "python"))
from arb_reference import exact_rule_element  # noqa: E402

N = 1000
# Errors of 0 are drawn at this floor.
FLOOR = 1e-19
STYLE = {"Quorix": dict(color="C0", s=6), "SciPy": dict(color="C2", s=6), "NumPy": dict(color="C3", s=6)}


def rules_on_minus_one_to_one(n):
    return {
        "Quorix": quorix.roots_legendre(n, correctly_rounded=False),
        "SciPy": scipy.special.roots_legendre(n),
        "NumPy": np.polynomial.legendre.leggauss(n),
    }


def rules_on_zero_to_one(n):
    x, w = np.polynomial.legendre.leggauss(n)
    return {
        "Quorix": quorix.roots_sh_legendre(n, correctly_rounded=False),
        "SciPy": scipy.special.roots_sh_legendre(n),
        "NumPy": ((x + 1) / 2, w / 2),
    }


def errors(values, exact, relative):
    error = np.array(
        [
            float(abs(Fraction(float(v)) - e) / (abs(e) if relative else 1))
            for v, e in zip(values, exact, strict=True)
        ]
    )
    return np.maximum(error, FLOOR)


def accuracy_figure(path):
    exact = [exact_rule_element(N, i) for i in range(N)]
    x_exact = [x for x, _ in exact]
    w_exact = [w for _, w in exact]
    t_exact = [(1 + x) / 2 for x in x_exact]
    index = np.arange(N)
    half = index < N // 2

    figure, axes = plt.subplots(3, 1, figsize=(8, 10), sharex=True)
    panels = [
        (axes[0], "nodes x on [-1, 1]: absolute error", rules_on_minus_one_to_one(N), 0, x_exact, False),
        (axes[1], "weights on [-1, 1]: relative error", rules_on_minus_one_to_one(N), 1, w_exact, True),
        (axes[2], "nodes t on [0, 1], lower half: relative error", rules_on_zero_to_one(N), 0, t_exact, True),
    ]
    print(f"worst errors at n = {N} against Arb:")
    for axis, title, rules, part, reference, relative in panels:
        for name, rule in rules.items():
            values = rule[part]
            mask = half if "lower half" in title else np.ones(N, dtype=bool)
            error = errors(values[mask], [r for r, m in zip(reference, mask, strict=True) if m], relative)
            axis.scatter(index[mask], error, label=name, **STYLE[name])
            print(f"  {title:<48} {name:<7} {np.max(error):.2e}")
        axis.set_yscale("log")
        axis.set_ylim(FLOOR / 2, 1e-6)
        axis.set_title(title)
        axis.axhline(2.0**-53, color="k", linewidth=0.6, linestyle=":")
        axis.legend(loc="upper right", markerscale=3)
    axes[2].set_xlabel(f"element of the {N}-point rule (nodes ascending)")
    figure.suptitle("Gauss–Legendre rule of order 1000 against FLINT/Arb (dotted: 2^-53)")
    figure.tight_layout()
    figure.savefig(path, dpi=110)


def convergence_figure(path):
    def f(t):
        return t * np.log(t)

    exact = -0.25
    orders = np.unique(np.round(np.logspace(1, 4, 25)).astype(int))
    peers = {
        "SciPy: scipy.integrate.fixed_quad": lambda n: scipy.integrate.fixed_quad(f, 0.0, 1.0, n=n)[0],
        "Quorix: quorix.fixed_quad": lambda n: quorix.fixed_quad(f, 0.0, 1.0, n=n, correctly_rounded=False)[
            0
        ],
    }
    figure, axis = plt.subplots(figsize=(8, 5))
    print("integral of t log t over [0, 1]: error")
    for (name, integrate), color in zip(peers.items(), ["C2", "C0"], strict=True):
        error = np.array([max(abs(float(integrate(int(n))) - exact), FLOOR) for n in orders])
        axis.loglog(orders, error, marker="o", markersize=4, color=color, label=name)
        print(
            f"  {name:<36} " + " ".join(f"{n}:{e:.1e}" for n, e in zip(orders[::4], error[::4], strict=True))
        )
    axis.loglog(orders, 0.25 * orders**-4.0, color="k", linestyle="--", linewidth=0.8, label="n^-4")
    axis.axhline(2.0**-53 * 0.25, color="k", linewidth=0.6, linestyle=":")
    axis.set_ylim(FLOOR / 2, 1)
    axis.set_xlabel("order n")
    axis.set_ylabel("|rule - (-1/4)|  (0 drawn at 1e-19)")
    axis.set_title("∫₀¹ t log t dt = −1/4 by the n-point Gauss–Legendre rule")
    axis.legend()
    figure.tight_layout()
    figure.savefig(path, dpi=110)


def main():
    accuracy_figure(HERE / "scipy-accuracy.png")
    convergence_figure(HERE / "scipy-convergence.png")


if __name__ == "__main__":
    main()
