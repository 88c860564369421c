#!/usr/bin/env python3
"""Write the coefficients of the Bessel-type expansion of the Gauss-Jacobi
nodes and weights for every alpha, beta: tools/expansions/jacobi_expansion_data.py
for the NumPy model and core/src/families/jacobi/jacobi_expansion_tables.inc
for the C++ family, the same doubles in both.

tools/quadgen/jacobi_series.py solves the Liouville transformation of the
Jacobi equation onto Bessel's order by order in eps = 1/N^2 and gives, for
one pair (a, b), the even power series

    theta = psi (1 + sum_i eps^i F_i(psi^2)),
    g     = (sin theta / sin psi) / zeta'(theta) = 1 + sum_i eps^i G_i(psi^2),
    zeta'(0) = 1 + sum_i eps^i Z_i.

The transformed equation holds a and b only through A = 1/4 - a^2 and
B = 1/4 - b^2, and the term of eps^i is a polynomial of total degree i in A
and B (each order adds one factor A, B or a Schwarzian of the previous
ones). So this generator computes the series on the grid a, b in
{0, 1, ..., ORDERS}, interpolates exactly in A and then in B (a tensor
Vandermonde solve in SERIES_DIGITS digits), checks that every monomial
A^p B^q of the term of eps^i with p + q > i vanishes, and writes the
others, rounded once to doubles:

    ANGLE[i][(p, q)]  = [c_0, c_1, ...]   F_i = sum_{p,q,m} c_m A^p B^q t^m, t = psi^2
    WEIGHT[i][(p, q)] = [c_0, c_1, ...]   G_i likewise
    SLOPE_AT_ZERO[i][(p, q)] = c          Z_i = sum c A^p B^q

(i = 1..ORDERS), the series in u = phi^2 (constant term first)

    LOG_SINC_HALF  = log(sin(phi/2) / (phi/2))
                   = sum_k (-1)^k 2^(2k-1) B_2k (phi/2)^(2k) / (k (2k)!),
    LOG_COS_HALF   = log cos(phi/2)
                   = sum_k (-1)^k 2^(2k-1) (2^(2k) - 1) B_2k (phi/2)^(2k) / (k (2k)!)

(the logarithms of the product formulas of sine and cosine, DLMF 4.22.1-2,
their sums of inverse even powers written with Bernoulli numbers, DLMF
25.6.2), and the Bernoulli numbers B_0..B_(2 * STIRLING_TERMS + 1)
of the Stirling series of the weights' Gamma-function ratio.

The C++ file holds the same values as flat arrays: the monomials of all
orders in one list (kMonomialOrder, kMonomialAPower, kMonomialBPower, order
by order, (p, q) as in the Python tables), the t-series of monomial m at
[m * terms, (m + 1) * terms) of kAngleSeries and kWeightSeries, Z's
coefficient of monomial m at kSlopeAtZero[m], the three short series, and
the half-angle series' low parts (kLogSincHalfLow, kLogCosHalfLow: each
coefficient minus its double, rounded), which large parameters multiply.

Usage:
    tools/gen_jacobi_expansion.py [--output PATH] [--cpp-output PATH]          write the files
    tools/gen_jacobi_expansion.py --check [--output PATH] [--cpp-output PATH]  fail if a file differs
"""

import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from quadgen import generated_file, jacobi_series
from quadgen.cpp_arrays import render_arrays, require_read_back
from quadgen.errors import require
from quadgen.rounding import Rounder, double_double

# Powers of eps kept, the truncation of the power series in psi (psi^0 ..
# psi^SERIES_DEGREE; the series in t = psi^2 keep SERIES_DEGREE / 2 + 1
# terms) and the digits they are computed with. The series converge for
# psi < pi (the pole of the Jacobi equation at theta = pi); the model uses
# them up to psi = 1.6. F_1..F_3 and G_1..G_3 are polynomials in t of lower
# degree; the last terms kept of the others are below 10^-11 of their
# largest (measured for max(|a|, |b|) <= 5), and eps^i < 22^(-2i) makes that
# negligible beside an ulp of theta.
ORDERS = 6
SERIES_DEGREE = 80
SERIES_DIGITS = 50
# A coefficient of a monomial beyond the degree of its order must be this
# small relative to the largest coefficient of the order.
VANISHING = mpf(10) ** -30
STIRLING_TERMS = 6
# Terms of the series in u = phi^2 of log(sin(phi/2)/(phi/2)) and log cos(phi/2),
# which converge for phi < pi; at phi = 1.6 the first omitted one is below 10^-18.
HALF_ANGLE_TERMS = 32

DEFAULT_OUTPUT = Path(__file__).resolve().parent / "expansions" / "jacobi_expansion_data.py"
DEFAULT_CPP_OUTPUT = (
    Path(__file__).resolve().parent.parent
    / "core"
    / "src"
    / "families"
    / "jacobi"
    / "jacobi_expansion_tables.inc"
)
CPP_PREFIX = r"inline constexpr (?:double|std::uint32_t)"


def grid_series():
    """The pieces of the expansion at a, b in 0..ORDERS, by (a, b)."""
    return {
        (a, b): jacobi_series.expansion_pieces(a, b, ORDERS, SERIES_DEGREE)
        for a in range(ORDERS + 1)
        for b in range(ORDERS + 1)
    }


def interpolate(values):
    """Coefficients c[p][q] with sum c A^p B^q = values[(a, b)] on the grid."""
    nodes = [mpf(1) / 4 - a * a for a in range(ORDERS + 1)]
    vandermonde = mpmath.matrix([[x**p for p in range(ORDERS + 1)] for x in nodes])
    inverse = vandermonde**-1
    size = ORDERS + 1
    grid = mpmath.matrix([[values[(a, b)] for b in range(size)] for a in range(size)])
    # values = V c V^T, so c = V^-1 values V^-T.
    return inverse * grid * inverse.T


def monomials(coefficient_of, order, what):
    """The polynomial in (A, B) of the term of eps^order, checked to have degree order.

    coefficient_of(a, b) gives the list of t-coefficients at grid point (a, b).
    """
    terms = len(coefficient_of(0, 0))
    by_power = [
        interpolate({(a, b): coefficient_of(a, b)[m] for a in range(ORDERS + 1) for b in range(ORDERS + 1)})
        for m in range(terms)
    ]
    largest = max(abs(c[p, q]) for c in by_power for p in range(ORDERS + 1) for q in range(ORDERS + 1))
    out = {}
    for p in range(ORDERS + 1):
        for q in range(ORDERS + 1):
            series = [c[p, q] for c in by_power]
            if p + q > order:
                worst = max(abs(v) for v in series)
                require(
                    worst <= VANISHING * largest, f"{what}: A^{p} B^{q} is {mpmath.nstr(worst, 5)}, not 0"
                )
            else:
                # Exact zeros come back as interpolation noise.
                out[(p, q)] = [v if abs(v) > VANISHING * largest else mpf(0) for v in series]
    return out


def even_part(series):
    """The coefficients of psi^0, psi^2, ... of an even series in psi, as one in t = psi^2."""
    return series[0::2]


def half_angle_series(with_cosine):
    out = [mpf(0)]
    for k in range(1, HALF_ANGLE_TERMS):
        factor = (mpf(2) ** (2 * k) - 1) if with_cosine else 1
        c = (
            (-1) ** k
            * mpf(2) ** (2 * k - 1)
            * factor
            * mpmath.bernoulli(2 * k)
            / (k * mpmath.factorial(2 * k))
        )
        out.append(c / mpf(4) ** k)
    return out


def rounded_table(table, name, rounder):
    """The table with every value rounded once to a double."""
    out = {}
    for order, polys in table.items():
        out[order] = {}
        for (p, q), series in polys.items():
            where = f"{name}[{order}][{p},{q}]"
            if isinstance(series, list):
                out[order][(p, q)] = [rounder(v, where) for v in series]
            else:
                out[order][(p, q)] = rounder(series, where)
    return out


def format_python_table(name, table):
    lines = [f"{name} = {{"]
    for order, polys in table.items():
        lines.append(f"    {order}: {{")
        for (p, q), series in polys.items():
            if isinstance(series, list):
                lines.append(f"        ({p}, {q}): [{', '.join(repr(v) for v in series)}],")
            else:
                lines.append(f"        ({p}, {q}): {series!r},")
        lines.append("    },")
    lines.append("}")
    return "\n".join(lines)


def python_text(tables):
    return (
        "\n\n".join(
            [
                '"""Generated by tools/gen_jacobi_expansion.py; do not edit.\n\n'
                "The coefficients of the Bessel-type expansion of the Gauss-Jacobi nodes\n"
                "and weights as polynomials in A = 1/4 - alpha^2 and B = 1/4 - beta^2 (see\n"
                'the generator and docs/dev/jacobi-method.md)."""',
                f"ORDERS = {ORDERS}",
                format_python_table("ANGLE", tables["ANGLE"]),
                format_python_table("WEIGHT", tables["WEIGHT"]),
                format_python_table("SLOPE_AT_ZERO", tables["SLOPE_AT_ZERO"]),
                "LOG_SINC_HALF = [" + ", ".join(repr(c) for c in tables["LOG_SINC_HALF"]) + "]",
                "LOG_COS_HALF = [" + ", ".join(repr(c) for c in tables["LOG_COS_HALF"]) + "]",
                "BERNOULLI = [" + ", ".join(repr(b) for b in tables["BERNOULLI"]) + "]",
            ]
        )
        + "\n"
    )


def cpp_arrays(tables):
    """The C++ arrays by name, in file order (the module docstring describes them)."""
    monomials = [(i, pq) for i in sorted(tables["ANGLE"]) for pq in tables["ANGLE"][i]]
    for i, pq in monomials:
        require(pq in tables["WEIGHT"][i] and pq in tables["SLOPE_AT_ZERO"][i], f"monomial {pq} of order {i}")
    terms = {len(tables[name][i][pq]) for name in ("ANGLE", "WEIGHT") for i, pq in monomials}
    require(len(terms) == 1, "the t-series differ in length")
    return {
        "kMonomialOrder": [i for i, _ in monomials],
        "kMonomialAPower": [pq[0] for _, pq in monomials],
        "kMonomialBPower": [pq[1] for _, pq in monomials],
        "kAngleSeries": [c for i, pq in monomials for c in tables["ANGLE"][i][pq]],
        "kWeightSeries": [c for i, pq in monomials for c in tables["WEIGHT"][i][pq]],
        "kSlopeAtZero": [tables["SLOPE_AT_ZERO"][i][pq] for i, pq in monomials],
        "kLogSincHalf": list(tables["LOG_SINC_HALF"]),
        "kLogCosHalf": list(tables["LOG_COS_HALF"]),
        "kLogSincHalfLow": list(tables["LOG_SINC_HALF_LOW"]),
        "kLogCosHalfLow": list(tables["LOG_COS_HALF_LOW"]),
        "kBernoulli": list(tables["BERNOULLI"]),
    }


def is_integer_array(name):
    return name.startswith("kMonomial")


def cpp_text(tables):
    arrays = cpp_arrays(tables)
    header = [
        "// Generated by tools/gen_jacobi_expansion.py: do not edit.",
        "// Regenerate with `tools/dev python3 tools/gen_jacobi_expansion.py`; `... --check` verifies",
        "// this file. The coefficients of the Bessel-type expansion of the Gauss-Jacobi nodes and",
        "// weights as polynomials in A = 1/4 - alpha^2, B = 1/4 - beta^2 and t = psi^2, each the double",
        f"// nearest to the value computed to {SERIES_DIGITS} digits (the generator's documentation",
        "// lays out the arrays; docs/dev/jacobi-method.md derives the expansion).",
    ]
    text = render_arrays(header, arrays, is_integer_array)
    require_read_back(
        text, CPP_PREFIX, arrays, lambda name, item: int(item) if is_integer_array(name) else float(item)
    )
    return text


def generate():
    rounder = Rounder()
    with mp.workdps(SERIES_DIGITS):
        pieces = grid_series()
        angle, weight, slope = {}, {}, {}
        for i in range(1, ORDERS + 1):
            angle[i] = monomials(lambda a, b, i=i: even_part(pieces[(a, b)][0][i]), i, f"F_{i}")
            weight[i] = monomials(lambda a, b, i=i: even_part(pieces[(a, b)][1][i]), i, f"G_{i}")
            slope[i] = {
                pq: s[0] for pq, s in monomials(lambda a, b, i=i: [pieces[(a, b)][2][i]], i, f"Z_{i}").items()
            }
        tables = {
            "ANGLE": rounded_table(angle, "ANGLE", rounder),
            "WEIGHT": rounded_table(weight, "WEIGHT", rounder),
            "SLOPE_AT_ZERO": rounded_table(slope, "SLOPE_AT_ZERO", rounder),
            "LOG_SINC_HALF": [
                rounder(c, f"LOG_SINC_HALF[{m}]") for m, c in enumerate(half_angle_series(False))
            ],
            "LOG_COS_HALF": [rounder(c, f"LOG_COS_HALF[{m}]") for m, c in enumerate(half_angle_series(True))],
            # What the doubles leave of each half-angle coefficient, for the
            # C++'s double-double terms (large parameters multiply them).
            "LOG_SINC_HALF_LOW": [double_double(c)[1] for c in half_angle_series(False)],
            "LOG_COS_HALF_LOW": [double_double(c)[1] for c in half_angle_series(True)],
            "BERNOULLI": [rounder(mpmath.bernoulli(m), f"B_{m}") for m in range(2 * STIRLING_TERMS + 2)],
        }
    margin, where = rounder.smallest
    return [python_text(tables), cpp_text(tables)], [
        f"smallest distance from a rounding midpoint: {margin:.3g} ulp, at {where}"
    ]


if __name__ == "__main__":
    sys.exit(
        generated_file.main(
            "gen_jacobi_expansion.py",
            "Write the coefficients of the Gauss-Jacobi expansion for the NumPy model and the C++ family.",
            [
                ("--output", DEFAULT_OUTPUT, "the data module"),
                ("--cpp-output", DEFAULT_CPP_OUTPUT, "the C++ tables"),
            ],
            generate,
        )
    )
