#!/usr/bin/env python3
"""Write core/src/families/legendre_correctly_rounded/correctly_rounded_expansion.inc, the expansion the correctly rounded rules evaluate.

Node k of the n-point Gauss-Legendre rule has, with v = 1/(n + 1/2),
eps = v^2, j = j_{0,k} the k-th zero of J0 and alpha = v j,

    theta_k = alpha (1 + sum_{m >= 1} eps^m f_m(alpha)),
    w_k     = (2 v sin(alpha) / (j J1(j)^2)) (1 + sum_{m >= 1} eps^m h_m(alpha)),

the large-degree expansion of the zeros and Christoffel numbers of the
Jacobi polynomials P_n^(0,0) = P_n that tools/quadgen/jacobi_series.py derives (a
Liouville transformation of the Legendre equation onto Bessel's; f_m and
h_m are even power series in alpha, analytic for |alpha| < pi). The
correctly rounded rules keep five terms of each. The first-order terms are
written in d = alpha^2 directly,

    f_1(d) = (alpha cot alpha - 1) / (8 alpha^2),   h_1(d) = -f_1(d) - 1/8

(the second identity holds coefficient by coefficient; this program checks
it), and the higher ones with the factors sin(alpha)/alpha taken out that
remove their singularities at alpha = pi, as the fast formula does: with
t = v alpha / sin(alpha) and h = t^2, so that eps^m = h^m (sin(alpha)/alpha)^(2m),

    eps^m f_m = (v alpha t) h^(m-1) T_m(d),  T_m = f_m (sin(alpha)/alpha)^(2m-1),
    eps^m h_m = h^m H_m(d),                  H_m = h_m (sin(alpha)/alpha)^(2m).

The file holds polynomial fits in d of F1 = f_1, T2..T5 and H2..H5 over the
d that the first half of every rule above the tables uses, 0 < d <=
(pi/2 + 1e-4)^2 (the largest alpha is that of the centre of order 101, pi/2 +
4.8e-5). Each is the lowest-degree Chebyshev interpolant whose coefficients,
rounded once to doubles, stay within its tolerance of the exact function at
every point of a fine grid: for F1 a few parts in 10^17 of its size (what
doubles allow: this error, times eps, is part of the rules' measured
truncation error), and for the others what moves theta or w by at most
TARGET_RELATIVE relative at order 101 (v = 1/101.5), where their terms are
largest, counting the factors sin(alpha)/alpha that multiply them back.

It also writes, for the error analysis of the rules (docs/correct-rounding.md),
for every fit P: its Horner rounding factor, the largest over the grid of
sum_i (2i + 1) |c_i| d^i / |P(d)| (Horner's rule in doubles, each product
and sum rounded once, is off by at most u times that relative, to first
order in u = 2^-53), its sensitivity max |d P'(d) / P(d)| (what a relative
error of d does to it), its largest magnitude and its largest distance from
the function it fits, each rounded up, and its smallest magnitude, rounded
down.

Usage:
    tools/gen_correctly_rounded_expansion.py            write the file
    tools/gen_correctly_rounded_expansion.py --check    fail if the file differs
"""

import math
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from quadgen import generated_file, jacobi_series
from quadgen.cpp_arrays import format_array, require_read_back
from quadgen.errors import GeneratorError, require

DEFAULT_OUTPUT = (
    Path(__file__).resolve().parent.parent
    / "core"
    / "src"
    / "families"
    / "legendre_correctly_rounded"
    / "correctly_rounded_expansion.inc"
)

# The expansion: terms kept, the truncation of the series in alpha (their
# terms fall like (alpha/pi)^i, below 1e-30 of the tolerances at the
# degree kept) and the digits they are computed with.
ORDERS = 5
SERIES_DEGREE = 120
SERIES_DIGITS = 40
PSI_MAX = mpf("1.5708963267948966")  # pi/2 + 1e-4
# The smallest v^-1 the rules serve, order 101.
N_MIN = mpf("101.5")
# What a fit of a higher term may move theta or w by, relative, at N_MIN.
TARGET_RELATIVE = mpf("1e-24")
# F1's tolerance: the doubles of its coefficients cannot do much better.
F1_TOLERANCE = mpf("4e-18")
GRID_POINTS = 801
MAX_DEGREE = 30
# The figures of the error analysis are rounded up to this many significant digits.
FIGURE_DIGITS = 2


def sinc(psi):
    return mpmath.sin(psi) / psi if psi else mpf(1)


def expansion():
    """The series f_m and h_m, m = 0..ORDERS, at SERIES_DIGITS digits."""
    f, h, _ = jacobi_series.node_expansion(0, 0, ORDERS, SERIES_DEGREE)
    require(abs(f[1][0] + mpf(1) / 24) < mpf(10) ** -30, "f_1(0) is not -1/24")
    for i, (a, b) in enumerate(zip(f[1], h[1], strict=True)):
        expected = -a - (mpf(1) / 8 if i == 0 else 0)
        require(abs(b - expected) < mpf(10) ** -30, f"h_1 != -f_1 - 1/8 at the coefficient of psi^{i}")
    return f, h


def functions(f, h):
    """The functions to fit, as (name, function of d, tolerance)."""
    sinc_min = sinc(PSI_MAX)
    eps = 1 / N_MIN**2

    def series(s, power):
        # An even series in alpha, as a polynomial in d (highest degree first).
        in_d = s[::2][::-1]
        return lambda d: mpmath.polyval(in_d, d) * sinc(mpmath.sqrt(d)) ** power

    out = [("ThetaF1", series(f[1], 0), F1_TOLERANCE)]
    for m in range(2, ORDERS + 1):
        out.append(
            (f"ThetaT{m}", series(f[m], 2 * m - 1), TARGET_RELATIVE * sinc_min ** (2 * m - 1) / eps**m)
        )
    for m in range(2, ORDERS + 1):
        out.append((f"WeightH{m}", series(h[m], 2 * m), TARGET_RELATIVE * sinc_min ** (2 * m) / eps**m))
    return out


def round_up(x):
    """x > 0 rounded up to FIGURE_DIGITS significant digits, as the double of that decimal."""
    exponent = math.floor(mpmath.log10(x)) - FIGURE_DIGITS + 1
    mantissa = int(mpmath.ceil(x / mpf(10) ** exponent))
    return float(f"{mantissa}e{exponent}")


def round_down(x):
    """x > 0 rounded down to FIGURE_DIGITS significant digits, as the double of that decimal."""
    exponent = math.floor(mpmath.log10(x)) - FIGURE_DIGITS + 1
    mantissa = int(mpmath.floor(x / mpf(10) ** exponent))
    return float(f"{mantissa}e{exponent}")


def figures(coefficients, grid, error):
    """The figures of the error analysis for the polynomial (highest degree first) and its fit error.

    Horner factor, sensitivity, largest magnitude and the fit's error,
    rounded up, and its smallest magnitude, rounded down.
    """
    c = [mpf(x) for x in reversed(coefficients)]  # lowest degree first
    horner = sensitivity = largest = mpf(0)
    smallest = mpf("inf")
    for d in grid:
        value = mpmath.polyval([mpf(x) for x in coefficients], d)
        require(value != 0, "a fit vanishes on the interval")
        weighted = sum((2 * i + 1) * abs(ci) * d**i for i, ci in enumerate(c))
        slope = sum(i * ci * d**i for i, ci in enumerate(c))
        horner = max(horner, weighted / abs(value))
        sensitivity = max(sensitivity, abs(slope / value))
        largest = max(largest, abs(value))
        smallest = min(smallest, abs(value))
    return [round_up(horner), round_up(sensitivity), round_up(largest), round_down(smallest), round_up(error)]


def fit(name, function, tolerance):
    """The lowest-degree Chebyshev interpolant within tolerance, with its figures and error."""
    d_max = PSI_MAX**2
    grid = [d_max * i / (GRID_POINTS - 1) for i in range(GRID_POINTS)]
    values = [function(d) for d in grid]

    def error_on(points):
        return max(abs(mpmath.polyval(polynomial, grid[i]) - values[i]) for i in points)

    # The search looks at every 10th point; the degree it settles on must
    # then pass on all of them.
    coarse = range(0, GRID_POINTS, 10)
    for degree in range(MAX_DEGREE + 1):
        coefficients, _ = mpmath.chebyfit(function, [mpf(0), d_max], degree + 1, error=True)
        doubles = [float(c) for c in coefficients]
        polynomial = [mpf(c) for c in doubles]
        if error_on(coarse) > tolerance:
            continue
        error = error_on(range(GRID_POINTS))
        if error <= tolerance:
            return doubles, figures(doubles, grid, error), error
    raise GeneratorError(
        f"{name}: no polynomial of degree up to {MAX_DEGREE} within {mpmath.nstr(tolerance, 3)}"
    )


def generate():
    """The file's text and a summary of the fits."""
    with mp.workdps(SERIES_DIGITS):
        f, h = expansion()
        results = [
            (name, tolerance, *fit(name, function, tolerance))
            for name, function, tolerance in functions(f, h)
        ]
    text = render(results)
    verify_text(text, results)
    summary = [
        f"{name}: degree {len(c) - 1}, error {mpmath.nstr(error, 2)} (tolerance {mpmath.nstr(tol, 2)}), "
        f"Horner factor {fig[0]}, sensitivity {fig[1]}, largest {fig[2]}"
        for name, tol, c, fig, error in results
    ]
    return text, summary


def render(results):
    lines = [
        "// Generated by tools/gen_correctly_rounded_expansion.py: do not edit.",
        "// Regenerate with `tools/dev python3 tools/gen_correctly_rounded_expansion.py`; `... --check`",
        "// verifies this file. The coefficient functions of the expansion of the nodes and weights",
        "// that the correctly rounded rules evaluate, as polynomials in d = alpha^2 (highest degree",
        "// first): ThetaF1 = f_1, ThetaT<m> = T_m and WeightH<m> = H_m (the generator says what each",
        "// is). <name>Figures holds the figures of the error analysis on 0 <= d <=",
        f"// {float(PSI_MAX**2)!r}: the polynomial's Horner rounding factor (its value in doubles is",
        "// within u times that of the polynomial at the double d, relative, to first order in",
        "// u = 2^-53), its sensitivity max |d P'/P|, its largest magnitude, each rounded up; its",
        "// smallest magnitude, rounded down; and its largest distance from the function it fits,",
        "// rounded up.",
    ]
    for name, _, coefficients, figs, _ in results:
        lines += format_array(
            f"constexpr double {name}[{len(coefficients)}]", [repr(c) for c in coefficients]
        )
        lines += format_array(f"constexpr double {name}Figures[5]", [repr(x) for x in figs])
    return "\n".join(lines) + "\n"


def verify_text(text, results):
    expected = {}
    for name, _, coefficients, figs, _ in results:
        expected[name] = coefficients
        expected[f"{name}Figures"] = figs
    require_read_back(text, "constexpr double", expected)


def main(argv=None):
    def run():
        text, summary = generate()
        return [text], summary

    outputs = [("--output", DEFAULT_OUTPUT, "file to write or check")]
    return generated_file.main(
        "gen_correctly_rounded_expansion.py", __doc__.splitlines()[0], outputs, run, argv
    )


if __name__ == "__main__":
    sys.exit(main())
