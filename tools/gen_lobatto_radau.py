#!/usr/bin/env python3
"""Write core/src/families/lobatto_radau/lobatto_radau_tables.inc, the constants of the Lobatto and Radau rules.

The file holds, each value rounded once to the nearest double:

- the rules of orders up to 100: for Gauss-Lobatto the angles and weights of
  the interior nodes with theta <= pi/2 (the others are mirror images, the
  ends have theta = 0, pi and weight 2/(n(n - 1))), for Gauss-Radau with the
  fixed node at -1 every free node, its angle measured from the nearer end
  (from +1 for node k <= n/2, from -1 beyond) and its weight;
- the coefficients of the large-index series of the zeros j of J_0 and J_1
  and of 1/(j J_{a+1}(j)^2) (the tables of the first ones are
  core/src/special/bessel_zeros.inc's, tools/gen_bessel_zeros.py) (McMahon's expansion of the zeros,
  DLMF 10.21.19; the modulus J^2 + Y^2 of the Bessel functions, DLMF
  10.18.17, which at a zero of J_a gives J_{a+1}(j)^2 = 4/(pi^2 j^2 M_a(j)^2));
- polynomial fits in d = psi^2 of the functions f_i, h_i of the large-degree
  expansion of the nodes and weights (tools/quadgen/jacobi_series.py) for the Jacobi
  parameters (1, 1) of the interior Lobatto nodes, (0, 1) of the Radau nodes
  seen from +1 and (1, 0) of the Radau nodes seen from -1.

Method for the tables.  Both rules are Gauss-Jacobi rules in disguise.
The interior Lobatto nodes of order n are the zeros of P'_{n-1}, a multiple
of P^(1,1)_{n-2}, and the rule times (1 - x^2) is exact to degree 2n - 3,
so its weights are the Gauss-Jacobi (1, 1) weights of order n - 2 divided
by 1 - x^2.  The free Radau nodes are the zeros of (P_{n-1} + P_n)/(1 + x),
a multiple of P^(0,1)_{n-1}, and their weights the Gauss-Jacobi (0, 1)
weights of order n - 1 divided by 1 + x.  Those rules come from the shared
high-precision reference (tools/quadgen/gauss.py: Newton's method on the
recurrence in WORK_DIGITS digits, each zero checked to be the one of its
index, weights summing to the mass); the end weights 2/(n(n - 1)) and
2/n^2 complete the sums to 2, which is checked too.  Rounding to double
goes through the exact rational value (tools/quadgen/rounding.py), which
refuses a value too near a rounding midpoint.  The emitted text is parsed
back and compared with the computed doubles.

Usage:
    tools/gen_lobatto_radau.py [--output PATH]          write the file
    tools/gen_lobatto_radau.py --check [--output PATH]  fail if the file differs
"""

import math
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from quadgen import generated_file, jacobi_series, reference
from quadgen.cpp_arrays import render_arrays, require_read_back
from quadgen.errors import GeneratorError, require
from quadgen.gauss import digits_to_bits
from quadgen.rounding import Rounder

MAX_ORDER = 100
WORK_DIGITS = 60
# Bessel zeros up to this index are tabulated (bessel_zeros.inc); the series serve the rest.
BESSEL_TABLE_SIZE = 100
# The expansion: powers of eps = 1/N^2 kept, the truncation of the power
# series in psi, and the digits it is computed with.
EXPANSION_ORDERS = 4
SERIES_DEGREE = 80
SERIES_DIGITS = 40
# The fits cover psi up to a little beyond pi/2, the largest psi any node
# of the first half of a rule (or of its side, for Radau) takes.
FIT_PSI_MAX = 1.6
# The smallest N the expansion serves (order 101 of Lobatto: N = 100.5).
# The term of eps^i may be off by this much relative to psi, a fiftieth of
# an ulp: FIT_ULP_SHARE * 2^-53 * N_MIN^(2i).
N_MIN = 100.0
FIT_ULP_SHARE = 0.02
# Parameters (a, b) of the three expansions and their names in the file.
FAMILIES = [("Lobatto", 1, 1), ("RadauFromPlusOne", 0, 1), ("RadauFromMinusOne", 1, 0)]

DEFAULT_OUTPUT = (
    Path(__file__).resolve().parent.parent
    / "core"
    / "src"
    / "families"
    / "lobatto_radau"
    / "lobatto_radau_tables.inc"
)


# ---------------------------------------------------------------------------
# The rules of orders up to 100.


def jacobi_rule(n, a, b):
    """Nodes (ascending), angles and weights of the n-point Gauss-Jacobi rule, mpf."""
    rule = reference.jacobi(n, a, b, bits=digits_to_bits(WORK_DIGITS), jobs=1)
    return rule.x, rule.theta, rule.w


def check_sum(total, what):
    require(abs(total - 2) < mpf(10) ** (10 - WORK_DIGITS), f"{what}: weights sum to {total}")


def lobatto_order(n):
    """Angles and weights of the interior nodes k = 2..ceil(n/2) of order n (k = 1 at +1)."""
    m = n - 2
    half = range(2, (n + 1) // 2 + 1)
    if not half:
        return [], []
    xs, thetas, weights = jacobi_rule(m, 1, 1)
    # Interior node k counted from +1 is element m + 1 - k of the ascending rule.
    weights = [w / ((1 - x) * (1 + x)) for x, w in zip(xs, weights, strict=True)]
    check_sum(4 / mpf(n * (n - 1)) + sum(weights), f"Lobatto order {n}")
    return [thetas[m + 1 - k] for k in half], [weights[m + 1 - k] for k in half]


def radau_side_of(n, k):
    """True if free node k of the n-point Radau rule is measured from +1."""
    return 2 * k <= n


def radau_order(n):
    """End angles and weights of the free nodes k = 1..n-1 of order n (fixed node -1)."""
    m = n - 1
    if m == 0:
        return [], []
    xs, thetas, weights = jacobi_rule(m, 0, 1)
    weights = [w / (1 + x) for x, w in zip(xs, weights, strict=True)]
    check_sum(2 / mpf(n * n) + sum(weights), f"Radau order {n}")
    # Free node k counted from +1 is element m - k of the ascending rule.
    angles = [thetas[m - k] if radau_side_of(n, k) else mp.pi - thetas[m - k] for k in range(1, n)]
    return angles, [weights[m - k] for k in range(1, n)]


# ---------------------------------------------------------------------------
# Bessel zeros and their series.


def mcmahon_coefficients(a):
    """c1, c3, c5, c7 of j = beta + c1/beta + c3/beta^3 + ..., beta = (k + a/2 - 1/4) pi."""
    mu = mpf(4 * a * a)
    return [
        -(mu - 1) / 8,
        -4 * (mu - 1) * (7 * mu - 31) / (3 * mpf(8) ** 3),
        -32 * (mu - 1) * (83 * mu**2 - 982 * mu + 3779) / (15 * mpf(8) ** 5),
        -64 * (mu - 1) * (6949 * mu**3 - 153855 * mu**2 + 1585743 * mu - 6277237) / (105 * mpf(8) ** 7),
    ]


def modulus_coefficients(a):
    """s_1..s_4 of (pi x / 2) M_a(x)^2 = 1 + s_1/x^2 + s_2/x^4 + ..."""
    mu = mpf(4 * a * a)
    coefficients, term = [], mpf(1)
    for k in range(1, 5):
        term *= mpf(2 * k - 1) / (2 * k) * (mu - (2 * k - 1) ** 2) / 4
        coefficients.append(term)
    return coefficients


def series_tables():
    """Horner lists (highest power first) in u^2 = 1/beta^2 and in 1/j^2."""
    tables = {}
    for a in (0, 1):
        tables[f"kJ{a}ZeroSeries"] = [float(c) for c in reversed(mcmahon_coefficients(a))]
        tables[f"kJ{a}ModulusSeries"] = [float(c) for c in reversed(modulus_coefficients(a))] + [1.0]
    return tables


def bessel_in_doubles(a, k, tables):
    """The C++ evaluation for k > BESSEL_TABLE_SIZE, in the same double operations."""
    f = k + (0.25 if a else -0.25)
    beta = math.pi * f
    u = 1.0 / beta
    q = u * u
    acc = 0.0
    for c in tables[f"kJ{a}ZeroSeries"]:
        acc = acc * q + c
    j = (acc * u + PI_LOW * f) + beta
    y = 1.0 / (j * j)
    acc = 0.0
    for c in tables[f"kJ{a}ModulusSeries"]:
        acc = acc * y + c
    return j, HALF_PI * acc


# pi = math.pi + PI_LOW to about 2^-106 relative (the library's kPiLow), and
# pi/2 to the nearest double (kHalfPi).
with mp.workprec(200):
    PI_LOW = float(mp.pi - mpf(math.pi))
HALF_PI = math.pi / 2


def check_bessel_series(tables):
    """The series in double arithmetic against mpmath beyond the table: ulps."""
    require(float(mp.pi / 2) == HALF_PI, "pi/2 is not the nearest double")
    worst = 0.0
    indices = list(range(BESSEL_TABLE_SIZE + 1, BESSEL_TABLE_SIZE + 60)) + [10**3, 10**5, 10**8]
    for a in (0, 1):
        for k in indices:
            j_exact = mpmath.besseljzero(a, k)
            jc_exact = 1 / (j_exact * mpmath.besselj(a + 1, j_exact) ** 2)
            j, jc = bessel_in_doubles(a, k, tables)
            for got, exact in ((j, j_exact), (jc, jc_exact)):
                worst = max(worst, abs(float((got - exact) / exact)) / 2**-53)
    require(worst < 1.75, f"the Bessel series are {worst:.2f} ulp off beyond the table")
    return worst


# ---------------------------------------------------------------------------
# The expansion's fits.


def fit(function, tolerance, what):
    """The lowest-degree Chebyshev interpolant in d on [0, psi_max^2] within tolerance."""
    interval = [mpf(0), mpf(FIT_PSI_MAX) ** 2]
    grid = [interval[1] * i / 400 for i in range(401)]
    for degree in range(0, 30):
        coefficients, _ = mpmath.chebyfit(function, interval, degree + 1, error=True)
        doubles = [float(c) for c in coefficients]
        error = max(abs(mpmath.polyval([mpf(c) for c in doubles], d) - function(d)) for d in grid)
        if error <= tolerance:
            return doubles
    raise GeneratorError(f"{what}: no polynomial of degree below 30 fits within {tolerance}")


def family_fits(family):
    name, a, b = family
    with mp.workdps(SERIES_DIGITS):
        f, h, _ = jacobi_series.node_expansion(a, b, EXPANSION_ORDERS, SERIES_DEGREE)
        tables = {}
        for i in range(1, EXPANSION_ORDERS + 1):
            tolerance = FIT_ULP_SHARE * 2.0**-53 * N_MIN ** (2 * i)
            for kind, series in (("Angle", f[i]), ("Weight", h[i])):
                tables[f"k{name}{kind}{i}"] = fit(
                    lambda d, s=series: jacobi_series.s_eval(s, mpmath.sqrt(d)),
                    tolerance,
                    f"{name} {kind} {i}",
                )
    return tables


# ---------------------------------------------------------------------------
# The tables of orders up to 100.


def exact_rules(family):
    """The angles and weights of every order of one family, at working precision."""
    compute, first = {"Lobatto": (lobatto_order, 2), "Radau": (radau_order, 1)}[family]
    with mp.workdps(WORK_DIGITS):
        return {n: compute(n) for n in range(first, MAX_ORDER + 1)}


def order_tables(rounder, rules):
    tables = {}
    for family in ("Lobatto", "Radau"):
        angles, weights, start = [], [], []
        for n in range(0, MAX_ORDER + 1):
            start.append(len(angles))
            if n not in rules[family]:
                continue
            values = rules[family][n]
            for kind, row, out in (("angle", values[0], angles), ("weight", values[1], weights)):
                out += [rounder(v, f"{family} order {n}, {kind} {i}") for i, v in enumerate(row)]
        name = "EndAngles" if family == "Radau" else "Angles"
        tables[f"k{family}{name}"] = angles
        tables[f"k{family}Weights"] = weights
        tables[f"k{family}Start"] = start
    return tables


# Values known in closed form, evaluated independently of the Newton code.
def known_values():
    sqrt, acos = mpmath.sqrt, mpmath.acos
    s6 = sqrt(6)
    return [
        # Lobatto 3: node 2 at 0, weight 4/3; Lobatto 4: x = 1/sqrt(5), w = 5/6;
        # Lobatto 5: x = sqrt(3/7), w = 49/90, and the middle weight 32/45.
        ("kLobattoAngles", "kLobattoStart", 3, 0, mp.pi / 2),
        ("kLobattoWeights", "kLobattoStart", 3, 0, mpf(4) / 3),
        ("kLobattoAngles", "kLobattoStart", 4, 0, acos(1 / sqrt(5))),
        ("kLobattoWeights", "kLobattoStart", 4, 0, mpf(5) / 6),
        ("kLobattoAngles", "kLobattoStart", 5, 0, acos(sqrt(mpf(3) / 7))),
        ("kLobattoWeights", "kLobattoStart", 5, 0, mpf(49) / 90),
        ("kLobattoWeights", "kLobattoStart", 5, 1, mpf(32) / 45),
        # Radau 2: free node 1/3, weight 3/2; Radau 3: (1 + sqrt 6)/5 and
        # (1 - sqrt 6)/5 with weights (16 - sqrt 6)/18 and (16 + sqrt 6)/18.
        ("kRadauEndAngles", "kRadauStart", 2, 0, acos(mpf(1) / 3)),
        ("kRadauWeights", "kRadauStart", 2, 0, mpf(3) / 2),
        ("kRadauEndAngles", "kRadauStart", 3, 0, acos((1 + s6) / 5)),
        ("kRadauWeights", "kRadauStart", 3, 0, (16 - s6) / 18),
        ("kRadauEndAngles", "kRadauStart", 3, 1, acos(-(1 - s6) / 5)),
        ("kRadauWeights", "kRadauStart", 3, 1, (16 + s6) / 18),
    ]


def check_known_values(tables):
    with mp.workdps(WORK_DIGITS):
        values = known_values()
    for name, start, n, index, exact in values:
        got = tables[name][tables[start][n] + index]
        require(
            got == float(exact), f"{name} of order {n}, entry {index}: {got!r}, expected {float(exact)!r}"
        )


# ---------------------------------------------------------------------------
# Emitting and reading back.


def render(tables):
    header = [
        "// Generated by tools/gen_lobatto_radau.py: do not edit.",
        "// Regenerate with `tools/dev python3 tools/gen_lobatto_radau.py`; `... --check` verifies",
        "// this file. Every value is the double nearest to the exact one, computed to",
        f"// {WORK_DIGITS} digits, except the series and fit coefficients, which are the doubles",
        "// the generator derived and checked (see its documentation).",
    ]
    return render_arrays(header, tables, is_start)


def is_start(name):
    """The arrays of where each order begins hold integers; the others doubles."""
    return name.endswith("Start")


def verify_text(text, tables):
    require_read_back(
        text,
        r"inline constexpr (?:double|std::uint32_t)",
        tables,
        lambda name, item: int(item) if is_start(name) else float(item),
    )


def generate():
    rounder = Rounder()
    with ProcessPoolExecutor(max_workers=len(FAMILIES) + 2) as pool:
        fits = pool.map(family_fits, FAMILIES)
        rules = dict(zip(("Lobatto", "Radau"), pool.map(exact_rules, ("Lobatto", "Radau")), strict=True))
        with mp.workdps(WORK_DIGITS):
            tables = order_tables(rounder, rules)
        tables.update(series_tables())
        with mp.workdps(WORK_DIGITS):
            series_ulps = check_bessel_series(tables)
        for family in fits:
            tables.update(family)
    check_known_values(tables)
    text = render(tables)
    verify_text(text, tables)
    return text, rounder.smallest, series_ulps


def main(argv=None):
    def run():
        text, (margin, where), series_ulps = generate()
        return [text], [
            f"smallest distance from a rounding midpoint: {margin:.3g} ulp, at {where}; "
            f"Bessel series beyond the table within {series_ulps:.2f} ulp"
        ]

    outputs = [("--output", DEFAULT_OUTPUT, "file to write or check")]
    return generated_file.main("gen_lobatto_radau.py", __doc__.splitlines()[0], outputs, run, argv)


if __name__ == "__main__":
    sys.exit(main())
