#!/usr/bin/env python3
"""The table and figures of docs/scipy.md for the Jacobi, Gegenbauer,
Hermite and Laguerre drop-ins: the error of every node and weight of
Quorix's rules and SciPy's at a few orders and parameters, against the
high-precision reference of the tests (tools/quadgen through
tests/python/reference.py, 200 bits, independent of both).

  scipy-jacobi.png    roots_jacobi at (0.9, -0.1) and (3, 7), roots_gegenbauer
  scipy-hermite.png   roots_hermite at n = 150 and 151, either side of SciPy's
                      change of method, and at n = 500
  scipy-laguerre.png  roots_laguerre and roots_genlaguerre(n, 3) at n = 150,
                      roots_genlaguerre(n, 3) at n = 250 and at 364, the
                      first order where SciPy's weights are NaN

For each rule: the nodes (Jacobi and Gegenbauer: the absolute error of x in
units of 2^-52, and the angles theta in ulp, Quorix's from
quorix.jacobi_angles, SciPy's as the exact arccos of its x; Hermite and
Laguerre: ulp of each node), the weights (ulp of each weight whose exact
value is a normal double), and how many plain
weights are 0 beside how many exact weights are below half the smallest
subnormal, where 0 is their correct rounding. A value that is NaN or
infinite is counted in the table and drawn as a cross at the top of its
panel. The table is printed in Markdown, with the date and SciPy's version.

The rules come from the quorix package on the path, so a rebuild with other
rows is measured by rerunning this. The reference rules cost about 3 n^2 us
each; the whole run takes some seconds.

Usage (from the checkout, after a build in build/):
  tools/dev sh -c 'PYTHONPATH=build/python python3 docs/plots/scipy_families.py'
"""

import datetime
import math
import pathlib
import sys
import warnings
from dataclasses import dataclass
from fractions import Fraction

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import mpmath  # noqa: E402
import numpy as np  # noqa: E402
import scipy  # noqa: E402
import scipy.special  # noqa: E402

import quorix  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "tests" / "python"))
import reference  # noqa: E402

# The reference rule of each drop-in, from the drop-in's own arguments.
REFERENCES = {
    "roots_jacobi": reference.jacobi,
    "roots_gegenbauer": reference.gegenbauer,
    "roots_hermite": reference.hermite,
    "roots_laguerre": reference.laguerre,
    "roots_genlaguerre": reference.laguerre,
}
# The arguments (n, alpha, beta) of quorix.jacobi_angles for the drop-ins of
# [-1, 1]; Gegenbauer's lambda is alpha = beta = lambda - 1/2.
ANGLES = {
    "roots_jacobi": lambda n, alpha, beta: (n, alpha, beta),
    "roots_gegenbauer": lambda n, lam: (n, lam - 0.5, lam - 0.5),
}


@dataclass(frozen=True)
class Case:
    """One rule: the figure it is drawn in, the drop-in's name and its
    arguments (the same for Quorix and SciPy). The nodes of [-1, 1] are
    measured absolutely, and their angles beside them: a node formed as
    cos(theta) has near x = 0 the error of an angle near pi/2."""

    figure: str
    name: str
    arguments: tuple

    @property
    def absolute(self):
        return self.name in ANGLES

    @property
    def label(self):
        return f"{self.name}{self.arguments}".replace(",)", ")")


CASES = [
    Case("jacobi", "roots_jacobi", (144, 0.9, -0.1)),
    Case("jacobi", "roots_jacobi", (144, 3.0, 7.0)),
    Case("jacobi", "roots_gegenbauer", (144, 2.5)),
    # SciPy's Hermite rule is Golub-Welsch up to n = 150 and an asymptotic
    # method from n = 151 on.
    Case("hermite", "roots_hermite", (150,)),
    Case("hermite", "roots_hermite", (151,)),
    Case("hermite", "roots_hermite", (500,)),
    Case("laguerre", "roots_laguerre", (150,)),
    Case("laguerre", "roots_genlaguerre", (150, 3.0)),
    Case("laguerre", "roots_genlaguerre", (250, 3.0)),
    # From n = 364 on, all of SciPy 1.17's Laguerre weights are NaN (for
    # alpha = 0 and 3 alike).
    Case("laguerre", "roots_genlaguerre", (364, 3.0)),
]
PEERS = ("Quorix", "SciPy")
# Quorix's points smaller and on top of SciPy's, so that both show where they agree.
STYLE = {"Quorix": dict(color="C0", s=5, zorder=3), "SciPy": dict(color="C2", s=14, zorder=2)}
HALF_SMALLEST = mpmath.mpf(2) ** -1075
TITLES = {
    "nodes": "nodes (ulp)",
    "angles": "angles (ulp); SciPy: arccos x",
    "weights": "weights (ulp)",
}
# Errors of 0 are drawn at FLOOR; values that are not finite as crosses at
# the top of the panel.
FLOOR = 1e-3


@dataclass(frozen=True)
class Errors:
    """Per element of one rule: |error| of the node, of its angle (rules of
    [-1, 1] only) and of the weight (inf where the computed value is not
    finite; otherwise NaN, not measured, where the exact weight is not a
    normal double), and the plain weights that are 0."""

    nodes: np.ndarray
    angles: np.ndarray | None
    weights: np.ndarray
    zero_weights: int


def absolute_error(computed, exact):
    """|computed - exact| in units of 2^-52."""
    return float(abs(Fraction(computed) - reference.exact_fraction(exact)) * 2**52)


def angle_of_x_error(x, exact_theta):
    """The error in ulp of theta of arccos x taken exactly: the angle that a
    node given as x carries, without a rounding of arccos on top."""
    with mpmath.workprec(256):
        return float((mpmath.acos(mpmath.mpf(x)) - exact_theta) / math.ulp(float(exact_theta)))


def element_error(computed, exact, measure, measured=True):
    if not math.isfinite(computed):
        return math.inf
    return abs(measure(float(computed), exact)) if measured else math.nan


def errors_of(rule, exact, absolute, theta=None):
    """The errors of (x, w), and of the angles theta if given (Quorix's) or
    else of arccos x (SciPy's) where the rule is one of [-1, 1]."""
    x, w = rule
    angles = None
    if absolute:
        pairs = zip(x if theta is None else theta, exact.theta, strict=True)
        measure = angle_of_x_error if theta is None else reference.error_in_ulps
        angles = np.array([element_error(c, e, measure) for c, e in pairs])
    node_measure = absolute_error if absolute else reference.error_in_ulps
    nodes = [element_error(c, e, node_measure) for c, e in zip(x, exact.x, strict=True)]
    weights = [
        element_error(c, e, reference.error_in_ulps, e >= 2.0**-1022) for c, e in zip(w, exact.w, strict=True)
    ]
    return Errors(np.array(nodes), angles, np.array(weights), int((w == 0).sum()))


def rules_of(case):
    """The rule of each peer, SciPy's warnings silenced (they are what the
    errors show)."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return {
            "Quorix": getattr(quorix, case.name)(*case.arguments),
            "SciPy": getattr(scipy.special, case.name)(*case.arguments),
        }


def measure(case):
    exact = REFERENCES[case.name](*case.arguments)
    rules = rules_of(case)
    theta = quorix.jacobi_angles(*ANGLES[case.name](*case.arguments))[0] if case.absolute else None
    errors = {
        "Quorix": errors_of(rules["Quorix"], exact, case.absolute, theta),
        "SciPy": errors_of(rules["SciPy"], exact, case.absolute),
    }
    underflowing = sum(1 for e in exact.w if e < HALF_SMALLEST)
    return errors, underflowing


def worst(values):
    """The largest finite error, and how many are not finite, as table text."""
    measured = values[~np.isnan(values)]
    finite = measured[np.isfinite(measured)]
    text = f"{finite.max():.3g}" if finite.size else "-"
    bad = measured.size - finite.size
    return text + (f" ({bad} not finite)" if bad else "")


def table(results):
    print(
        "| rule | nodes: Quorix | SciPy | angles (ulp): Quorix | SciPy's arccos x | weights (ulp): Quorix | SciPy"
        " | zero weights: Quorix | SciPy | exact |"
    )
    print("|---|---|---|---|---|---|---|---|---|---|")
    for case, (errors, underflowing) in results:
        row = [f"`{case.label}`"]
        row += [worst(errors[peer].nodes) for peer in PEERS]
        row += [worst(errors[peer].angles) if case.absolute else "" for peer in PEERS]
        row += [worst(errors[peer].weights) for peer in PEERS]
        row += [str(errors[peer].zero_weights) for peer in PEERS]
        row.append(str(underflowing))
        print("| " + " | ".join(row) + " |")
    print(f"\nmeasured on {datetime.date.today().isoformat()} with SciPy {scipy.__version__}")


def scatter(axis, values, peer, ceiling):
    """One peer's errors by element, 0 at FLOOR, the non-finite at ceiling."""
    index = np.arange(values.size)
    measured = ~np.isnan(values)
    finite = measured & np.isfinite(values)
    axis.scatter(index[finite], np.maximum(values[finite], FLOOR), label=peer, **STYLE[peer])
    bad = measured & ~finite
    if bad.any():
        color = STYLE[peer]["color"]
        axis.scatter(
            index[bad], np.full(bad.sum(), ceiling), marker="x", color=color, label=f"{peer}: NaN or inf"
        )


def ceiling_of(values):
    """A power of ten a decade above the largest finite error, at least 10."""
    finite = [v[np.isfinite(v)] for v in values]
    largest = max([1.0] + [float(v.max()) for v in finite if v.size])
    return 10.0 ** (math.ceil(math.log10(largest)) + 1)


def figure_of(name, results):
    """Nodes above, their angles (rules of [-1, 1]), weights below, one
    column per rule, a shared scale per row."""
    fields = ["nodes", "angles", "weights"] if results[0][0].absolute else ["nodes", "weights"]
    figure, axes = plt.subplots(
        len(fields),
        len(results),
        figsize=(4.5 * len(results), 3.6 * len(fields) + 0.3),
        sharey="row",
        squeeze=False,
    )
    legend = {}
    for row, field in enumerate(fields):
        ceiling = ceiling_of([getattr(errors[peer], field) for _, (errors, _) in results for peer in PEERS])
        for column, (case, (errors, _)) in enumerate(results):
            axis = axes[row][column]
            for peer in PEERS:
                scatter(axis, getattr(errors[peer], field), peer, ceiling)
            axis.set_yscale("log")
            axis.set_ylim(FLOOR / 2, ceiling * 3)
            axis.axhline(1.0, color="k", linewidth=0.6, linestyle=":")
            title = "nodes x (2^-52, absolute)" if case.absolute and field == "nodes" else TITLES[field]
            axis.set_title(f"{case.label}: {title}", fontsize=9)
            legend.update(zip(*reversed(axis.get_legend_handles_labels()), strict=True))
        axes[row][0].set_ylabel(f"|error| of the {field}")
    for axis in axes[-1]:
        axis.set_xlabel("element of the rule (nodes ascending)")
    figure.suptitle(
        f"{name.capitalize()} rules against the 200-bit reference: error of each node and of each"
        f" weight whose exact value is a normal double (0 drawn at {FLOOR:g}; dotted: 1)",
        fontsize=10,
    )
    figure.legend(legend.values(), legend.keys(), loc="lower center", ncol=len(legend), markerscale=2)
    figure.tight_layout(rect=(0, 0.04, 1, 0.97))
    figure.savefig(HERE / f"scipy-{name}.png", dpi=90)
    plt.close(figure)


def main():
    results = [(case, measure(case)) for case in CASES]
    table(results)
    for name in dict.fromkeys(case.figure for case in CASES):
        figure_of(name, [result for result in results if result[0].figure == name])


if __name__ == "__main__":
    main()
