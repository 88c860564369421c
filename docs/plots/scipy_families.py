#!/usr/bin/env python3
"""The table of docs/scipy.md for the Jacobi, Gegenbauer, Hermite and
Laguerre drop-ins: the worst errors of Quorix's rules and SciPy's at a few
orders and parameters, against the high-precision reference of the tests
(tools/quadgen through tests/python/reference.py, 200 bits, independent of
both).

For each rule: the nodes (Jacobi and Gegenbauer: the absolute error of x in
units of 2^-52; Hermite and Laguerre: ulp of each node), the weights (ulp of
each weight that is a normal double), and how many plain weights are 0
beside how many exact weights are below half the smallest subnormal, where
0 is their correct rounding.

Usage (from the checkout, after a build in build/; a few seconds):
  tools/dev sh -c 'PYTHONPATH=build/python python3 docs/plots/scipy_families.py'
"""

import pathlib
import sys
import warnings

import mpmath
import scipy.special

import quorix

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "tests" / "python"))
import reference  # noqa: E402

# name, arguments, the reference rule, whether the nodes are measured
# absolutely (those of [-1, 1], formed as cos(theta))
CASES = [
    ("roots_jacobi", (100, 0.9, -0.1), lambda: reference.jacobi(100, 0.9, -0.1), True),
    ("roots_jacobi", (100, 3.0, 7.0), lambda: reference.jacobi(100, 3.0, 7.0), True),
    ("roots_gegenbauer", (100, 2.5), lambda: reference.gegenbauer(100, 2.5), True),
    ("roots_hermite", (100,), lambda: reference.hermite(100), False),
    ("roots_hermite", (500,), lambda: reference.hermite(500), False),
    ("roots_genlaguerre", (100, 0.5), lambda: reference.laguerre(100, 0.5), False),
    ("roots_laguerre", (300,), lambda: reference.laguerre(300), False),
]
HALF_SMALLEST = mpmath.mpf(2) ** -1075


def node_error(x, exact, absolute):
    if absolute:
        return max(abs(float(mpmath.mpf(c) - e)) for c, e in zip(x, exact, strict=True)) / 2**-52
    return max(abs(reference.error_in_ulps(c, e)) for c, e in zip(x, exact, strict=True))


def weight_error(w, exact):
    normal = [(c, e) for c, e in zip(w, exact, strict=True) if e >= 2.0**-1022]
    return max(abs(reference.error_in_ulps(c, e)) for c, e in normal)


def main():
    print(
        "| rule | nodes: Quorix | SciPy | weights (ulp): Quorix | SciPy | zero weights: Quorix | SciPy | exact |"
    )
    print("|---|---|---|---|---|---|---|---|")
    for name, arguments, exact_rule, absolute in CASES:
        exact = exact_rule()
        row = [f"`{name}{arguments}`".replace(",)", ")")]
        rules = [getattr(quorix, name)(*arguments)]
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            rules.append(getattr(scipy.special, name)(*arguments))
        row += [f"{node_error(x, exact.x, absolute):.3g}" for x, _ in rules]
        row += [f"{weight_error(w, exact.w):.3g}" for _, w in rules]
        row += [str(int((w == 0).sum())) for _, w in rules]
        row.append(str(sum(1 for e in exact.w if e < HALF_SMALLEST)))
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
