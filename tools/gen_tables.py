#!/usr/bin/env python3
"""Write core/src/families/legendre/gl_tables.inc, the Gauss-Legendre constants for orders 1..100.

For order n the nodes are the zeros x_1 > ... > x_n of the Legendre polynomial
P_n, with angles theta_k = arccos x_k and weights
w_k = 2 / ((1 - x_k^2) P_n'(x_k)^2).  The rule is symmetric about x = 0, so
only the m = floor(n/2) nodes with theta < pi/2 are tabulated; the library
mirrors them, and the centre node of an odd order (theta = pi/2) follows from
Cl[n] = P_n'(0).

Method.  The rule of each order is the Legendre case of the shared
high-precision reference (tools/quadgen/gauss.py): Newton's method on the
three-term recurrence in integer arithmetic of WORK_DIGITS significant digits,
every zero checked to be the one of its index by the sign changes of the
Sturm sequence, the weights as Christoffel numbers, checked to sum to 2.
The centre weight of an odd order is also checked against 2 / Cl[n]^2,
which ties the exact Cl to the reference.

Each angle and weight is then rounded once, exactly, to the nearest double
(tools/quadgen/rounding.py): the value is turned into the exact rational
mantissa * 2^exponent and float() of a Fraction rounds correctly.  A second
rounding through a decimal
string could land on the wrong side when the exact value lies very near the
midpoint of two doubles, and some do: the closest come within about 1e-4 ulp.
So the distance of every value from the nearest midpoint is measured, and the
generator refuses to continue if it is not far larger than the error of the
working precision.  The doubles are written as repr() literals, the shortest
decimal strings that read back to them, and the emitted text is parsed back
and compared with the computed doubles before it is used.

It also writes core/src/families/legendre_correctly_rounded/correctly_rounded_tables.inc, the data of the
correctly rounded rules: for the same orders the correctly rounded nodes x
and mirrored angles pi - theta and the centre weights, and for the orders
above them double-double values of pi, of the first zeros of J0 and of
sine and cosine at fixed points (see compute_correctly_rounded_tables).

Usage:
    tools/gen_tables.py [--output PATH]          write the files
    tools/gen_tables.py --check [--output PATH]  fail if a file differs
"""

import itertools
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from quadgen import generated_file, reference
from quadgen.bessel import MCMAHON_J0, mcmahon_offset
from quadgen.cpp_arrays import format_array, read_arrays, require_line_length, require_read_back
from quadgen.errors import require
from quadgen.gauss import digits_to_bits
from quadgen.rounding import Rounder, double_double, triple_double

MAX_ORDER = 100
WORK_DIGITS = 60

DEFAULT_OUTPUT = (
    Path(__file__).resolve().parent.parent / "core" / "src" / "families" / "legendre" / "gl_tables.inc"
)
DEFAULT_CORRECTLY_ROUNDED_OUTPUT = (
    DEFAULT_OUTPUT.parent.parent / "legendre_correctly_rounded" / "correctly_rounded_tables.inc"
)

# Known doubles, written independently of this program, so that a broken
# generator fails loudly instead of writing a plausible-looking table.
KNOWN_VALUES = [
    ("Cl", 2, "-0.5"),
    ("Cl", 99, "-7.958923738717876"),
    ("Cl", 100, "0.07958923738717877"),
    ("EvenThetaZero1", 0, "0.9553166181245093"),
    ("EvenW1", 0, "1.0"),
    ("OddThetaZero1", 0, "0.684719203002283"),
    ("OddW1", 0, "0.5555555555555556"),
    ("EvenThetaZero2", 0, "1.2238995864703726"),
    ("EvenThetaZero2", 1, "0.533295680249127"),
    ("EvenW2", 0, "0.6521451548625461"),
    ("EvenW2", 1, "0.34785484513745385"),
    ("OddThetaZero2", 0, "1.0021768036431216"),
    ("OddThetaZero2", 1, "0.43663494922552215"),
    ("OddW2", 0, "0.47862867049936647"),
    ("OddW2", 1, "0.23692688505618908"),
    ("OddThetaZero49", 0, "1.5392229300352103"),
    ("OddThetaZero49", 48, "0.02416899936118312"),
    ("OddW49", 0, "0.03155766036791123"),
    ("OddW49", 48, "0.0007494736467374053"),
    ("EvenThetaZero50", 0, "1.5551667060340237"),
    ("EvenThetaZero50", 49, "0.023928513799576872"),
    ("EvenW50", 0, "0.031255423453863354"),
    ("EvenW50", 49, "0.0007346344905056717"),
    # The two values nearest a rounding midpoint: node 27 of order 91 and
    # node 6 of order 32.
    ("OddThetaZero45", 18, "0.9184551580529615"),
    ("EvenThetaZero16", 10, "0.5560103418005303"),
]


# ---------------------------------------------------------------------------
# The rules.


def order_nodes(n):
    """Angles and weights of nodes k = 1..floor(n/2) of order n (k = 1 nearest +1)."""
    rule = reference.legendre(n, bits=digits_to_bits(WORK_DIGITS))
    if n % 2:
        centre = rule.w[n // 2]
        require(
            abs(centre * centre_slope(n) ** 2 / 2 - 1) < mpf(10) ** (10 - WORK_DIGITS),
            f"order {n}: the centre weight is not 2 / Cl[n]^2",
        )
    # Node k counted from +1 is element n - k of the ascending rule.
    nodes = range(1, n // 2 + 1)
    return [rule.theta[n - k] for k in nodes], [rule.w[n - k] for k in nodes]


# ---------------------------------------------------------------------------
# The value at the centre: Cl[n] = P_n(0) for even n, P_n'(0) for odd n.


def centre_values():
    """Exact Cl[0..MAX_ORDER] as Fractions."""
    cl = [Fraction(1)]
    for n in range(1, MAX_ORDER + 1):
        if n % 2:
            cl.append(n * cl[n - 1])
        else:
            cl.append(-Fraction(n - 1, n) * cl[n - 2])
    return cl


def centre_slope(n):
    """P_n'(0) for odd n, as an mpf."""
    c = centre_values()[n]
    return mpf(c.numerator) / c.denominator


# ---------------------------------------------------------------------------
# The tables.


def array_name(n, kind):
    """Name of the angle ("ThetaZero") or weight ("W") array of order n."""
    parity = "Even" if n % 2 == 0 else "Odd"
    return f"{parity}{kind}{n // 2}"


def compute_tables(rounder, extras=None):
    """All value arrays as {name: [double, ...]}, in file order, Cl first.

    If extras is a dict, it receives the arrays of the correctly rounded
    rules of the same orders (see correctly_rounded_order_arrays).
    """
    # Cl is exact, so float() rounds it correctly with no margin needed. Some
    # entries are dyadic and need 54 bits: Cl[62] lies exactly on a midpoint
    # and rounds to even.
    tables = {"Cl": [float(c) for c in centre_values()]}
    for n in range(2, MAX_ORDER + 1):
        thetas, weights = order_nodes(n)
        m = n // 2
        if extras is not None:
            extras.update(correctly_rounded_order_arrays(n, thetas, rounder))
        for kind, values in (("ThetaZero", thetas), ("W", weights)):
            # Element j holds node k = m - j: nearest the centre first.
            name = array_name(n, kind)
            row = [rounder(values[m - 1 - j], f"{name}[{j}] (order {n}, node {m - j})") for j in range(m)]
            require(
                all(a > b for a, b in itertools.pairwise(row)), f"{name}: values do not strictly decrease"
            )
            tables[name] = row
    return tables


def index_tables():
    """The pointer tables as (name, [array name, ...]); entry i is array i + 1."""
    even = range(2, MAX_ORDER + 1, 2)
    odd = range(3, MAX_ORDER, 2)
    return [
        ("EvenThetaZeros", [array_name(n, "ThetaZero") for n in even]),
        ("EvenWeights", [array_name(n, "W") for n in even]),
        ("OddThetaZeros", [array_name(n, "ThetaZero") for n in odd]),
        ("OddWeights", [array_name(n, "W") for n in odd]),
    ]


def check_known_values(tables):
    for name, index, literal in KNOWN_VALUES:
        got = tables[name][index]
        require(got == float(literal), f"{name}[{index}] is {got!r}, expected {literal}")


# ---------------------------------------------------------------------------
# The data of the correctly rounded rules (core/src/families/legendre_correctly_rounded/correctly_rounded_tables.inc).
#
# Tabulated orders: the nodes x_k = cos(theta_k) of the stored half and the
# mirrored angles pi - theta_k, each the nearest double to the exact value
# (the fast rule forms them at run time from the rounded angle), and the
# centre weights 2 / P_n'(0)^2 of the odd orders, rounded once from the exact
# rational.
#
# Orders above the tables: double-double values (hi, lo), hi the nearest
# double and lo the nearest double to the rest, of
#   - pi and pi/2 (three parts each: hi, mid, lo);
#   - beyond the first BESSEL_TABLE_SIZE zeros of J0, whose offsets
#     mu_k = j_{0,k} - (k - 1/4) pi and factors sigma_k = 2 / (pi j_{0,k} J1(j_{0,k})^2)
#     are bessel_zeros.inc's (tools/gen_bessel_zeros.py), the series of
#     MCMAHON and SIGMA_* below, checked here against root finding;
#   - sin and cos at the points i / SINCOS_POINTS_PER_UNIT, i = 0 .. SINCOS_POINTS.

BESSEL_TABLE_SIZE = 256
BESSEL_DIGITS = 50
SINCOS_POINTS_PER_UNIT = 128
# i / 128 up to 0.8047, beyond pi/4 + 1/256: the library takes sine and
# cosine of angles up to pi/4 from these points and of larger angles as
# cosine and sine of their complements.
SINCOS_POINTS = 104
INVERSE_FACTORIALS = 14  # 1/i! for i = 0..13, the Taylor coefficients of sine and cosine
# Terms of sigma's series in z = 1 / beta^2 kept beyond the table: the first
# omitted one is below 1e-35 relative for k > BESSEL_TABLE_SIZE.
SIGMA_TERMS = 7
# The series are checked against root finding over this many k beyond the
# table, to this relative accuracy.
SERIES_CHECK_COUNT = 16
SERIES_CHECK_TOLERANCE = mpf(10) ** -33


def correctly_rounded_order_arrays(n, thetas, rounder):
    """x and the mirrored angle of the stored half of order n, nearest first."""
    m = n // 2
    parity = "Even" if n % 2 == 0 else "Odd"
    xs, mirrored = [], []
    for j in range(m):
        theta = thetas[m - 1 - j]
        where = f"order {n}, node {m - j}"
        xs.append(rounder(mpmath.cos(theta), f"{parity}X{m}[{j}] ({where})"))
        mirrored.append(rounder(mp.pi - theta, f"{parity}MirroredTheta{m}[{j}] ({where})"))
    return {f"{parity}X{m}": xs, f"{parity}MirroredTheta{m}": mirrored}


def centre_weights():
    """2 / P_n'(0)^2 for the odd orders n = 1, 3, ..., 99, correctly rounded."""
    cl = centre_values()
    return [float(2 / (cl[n] * cl[n])) for n in range(1, MAX_ORDER + 1, 2)]


def sigma_series():
    """Coefficients s_1.. of sigma = 1 + sum_i s_i z^i, z = 1 / beta^2, as Fractions.

    sigma = 2 / (pi j J1(j)^2) = (pi j / 2) M_0(j)^2 at a zero j of J0 (the
    Wronskian J1 Y0 - J0 Y1 = 2 / (pi x) with J0(j) = 0 gives
    J1(j) = 2 / (pi j Y0(j)) and Y0(j)^2 = M_0(j)^2), and the modulus has the
    expansion (pi x / 2) M_0(x)^2 ~ sum_m (-1)^m ((2m-1)!!)^3 / ((2m)!! (2x)^(2m))
    (DLMF 10.18.17). With j = beta (1 + A(z)), A(z) = sum_i MCMAHON_J0[i] z^(i+1),
    this is a power series in z, composed here in exact rational arithmetic.
    """
    terms = SIGMA_TERMS

    def multiply(a, b):
        return [sum(a[i] * b[p - i] for i in range(p + 1)) for p in range(terms)]

    one_plus_a = [Fraction(1)] + [
        MCMAHON_J0[i] if i < len(MCMAHON_J0) else Fraction(0) for i in range(terms - 1)
    ]
    # 1 / (1 + A)^2 by Newton's binomial series, truncated.
    inverse = [Fraction(1)] + [Fraction(0)] * (terms - 1)
    for p in range(1, terms):
        inverse[p] = -sum(one_plus_a[i] * inverse[p - i] for i in range(1, p + 1))
    inverse_squared = multiply(inverse, inverse)
    # (2j)^(-2m) = (z / 4)^m (1 + A)^(-2m).
    sigma = [Fraction(0)] * terms
    power = [Fraction(1)] + [Fraction(0)] * (terms - 1)  # (1 + A)^(-2m)
    coefficient = Fraction(1)  # (-1)^m ((2m-1)!!)^3 / (2m)!!
    for m in range(terms):
        for p in range(terms - m):
            sigma[m + p] += coefficient * Fraction(1, 4**m) * power[p]
        power = multiply(power, inverse_squared)
        coefficient *= -Fraction((2 * m + 1) ** 3, 2 * m + 2)
    require(sigma[0] == 1 and sigma[1] == Fraction(-1, 8), "sigma series: wrong leading terms")
    return sigma[1:]


def bessel_by_series(k):
    """mu_k and sigma_k from the series, at the current precision."""
    z = 1 / ((k - mpf(1) / 4) * mp.pi) ** 2
    mu = mcmahon_offset(k)
    sigma = 1 + sum(mpf(c.numerator) / c.denominator * z ** (i + 1) for i, c in enumerate(sigma_series()))
    return mu, sigma


def bessel_by_root(k):
    """mu_k and sigma_k from the k-th zero of J0 found by mpmath."""
    j = mpmath.besseljzero(0, k)
    return j - (k - mpf(1) / 4) * mp.pi, 2 / (mp.pi * j * mpmath.besselj(1, j) ** 2)


def compute_correctly_rounded_tables(order_arrays):
    """The arrays of correctly_rounded_tables.inc as {name: [double, ...]}, in file order."""
    tables = {}
    with mp.workdps(BESSEL_DIGITS):
        tables["PiParts"] = triple_double(mp.pi)
        tables["HalfPiParts"] = triple_double(mp.pi / 2)
        for k in range(BESSEL_TABLE_SIZE + 1, BESSEL_TABLE_SIZE + 1 + SERIES_CHECK_COUNT):
            (mu, sigma), (mu_s, sigma_s) = bessel_by_root(k), bessel_by_series(k)
            require(
                abs(mu_s - mu) < SERIES_CHECK_TOLERANCE * (k * mp.pi)
                and abs(sigma_s - sigma) < SERIES_CHECK_TOLERANCE,
                f"the Bessel series are not accurate enough at k = {k}",
            )
        tables["McMahon"] = [float(c) for c in MCMAHON_J0]
        tables["SigmaSeries"] = [float(c) for c in sigma_series()]
        points = []
        for i in range(SINCOS_POINTS):
            c = mpf(i) / SINCOS_POINTS_PER_UNIT
            points += double_double(mpmath.sin(c)) + double_double(mpmath.cos(c))
        tables["SinCosPoints"] = points
        tables["InverseFactorials"] = [
            part for i in range(INVERSE_FACTORIALS) for part in double_double(1 / mpmath.factorial(i))
        ]
    tables["OddCentreW"] = centre_weights()
    tables.update(order_arrays)
    return tables


def correctly_rounded_index_tables():
    even = range(2, MAX_ORDER + 1, 2)
    odd = range(3, MAX_ORDER, 2)
    return [
        ("EvenXs", [array_name(n, "X") for n in even]),
        ("EvenMirroredThetas", [array_name(n, "MirroredTheta") for n in even]),
        ("OddXs", [array_name(n, "X") for n in odd]),
        ("OddMirroredThetas", [array_name(n, "MirroredTheta") for n in odd]),
    ]


def render_correctly_rounded(tables):
    lines = [
        "// Generated by tools/gen_tables.py: do not edit.",
        "// Regenerate with `tools/dev python3 tools/gen_tables.py`; `... --check` verifies this file.",
        "// Data of the correctly rounded rules. Tabulated orders 2..100: EvenX/OddX hold",
        "// x_k = cos(theta_k) and EvenMirroredTheta/OddMirroredTheta pi - theta_k of the stored",
        "// nodes, element j for node k = m - j as in gl_tables.inc; OddCentreW[i] is",
        "// 2 / P_n'(0)^2 for n = 2i + 1. Above: pairs (hi, lo) of double-double values,",
        f"// (sin, cos) at i / {SINCOS_POINTS_PER_UNIT} for i = 0..{SINCOS_POINTS - 1}, all rounded once",
        f"// from high precision. Beyond the zeros of J0 that bessel_zeros.inc tabulates (k <= {BESSEL_TABLE_SIZE}),",
        "// mu_k = j_(0,k) - (k - 1/4) pi and sigma_k = 2 / (pi j_(0,k) J1(j_(0,k))^2) come from the",
        "// series mu = sum_i McMahon[i] beta^-(2i+1) and sigma = 1 + sum_i SigmaSeries[i] z^(i+1),",
        "// beta = (k - 1/4) pi, z = 1 / beta^2. InverseFactorials holds 1/i! as pairs (hi, lo).",
        f"constexpr double kSinCosPointsPerUnit = {SINCOS_POINTS_PER_UNIT}.0;",
        f"constexpr int kSinCosPoints = {SINCOS_POINTS};",
    ]
    return "\n".join(lines + array_lines(tables, correctly_rounded_index_tables())) + "\n"


def render(tables):
    lines = [
        "// Generated by tools/gen_tables.py: do not edit.",
        "// Regenerate with `tools/dev python3 tools/gen_tables.py`; `... --check` verifies this file.",
        "// Nearest doubles to the exact angles theta_k = arccos x_k < pi/2 and weights of the",
        f"// Gauss-Legendre nodes of orders 2..{MAX_ORDER}, computed to {WORK_DIGITS} significant digits and",
        "// rounded once. Cl[n] = P_n(0) for even n, P_n'(0) for odd n.",
    ]
    return "\n".join(lines + array_lines(tables, index_tables())) + "\n"


# ---------------------------------------------------------------------------
# Emitting and reading back the text.

VALUES = "constexpr double"
INDEXES = r"constexpr const double\*"


def array_lines(tables, indexes):
    """The value arrays, then the pointer tables (name, [array name, ...])."""
    lines = []
    for name, values in tables.items():
        lines += format_array(f"constexpr double {name}[{len(values)}]", [repr(v) for v in values])
    for name, targets in indexes:
        lines += format_array(f"constexpr const double* {name}[{len(targets)}]", targets)
    return lines


def verify_text(text, tables, indexes):
    """Parse the emitted text back and compare it with what it must say."""
    require_read_back(text, VALUES, tables, what="value arrays")
    require(
        read_arrays(text, INDEXES, lambda name, item: item) == dict(indexes),
        "the emitted index tables are not the expected ones",
    )
    require_line_length(text)


def generate():
    """The texts of both files, checked, and the smallest midpoint margin."""
    rounder = Rounder()
    order_arrays = {}
    with mp.workdps(WORK_DIGITS):
        tables = compute_tables(rounder, order_arrays)
    check_known_values(tables)
    text = render(tables)
    verify_text(text, tables, index_tables())
    extras = compute_correctly_rounded_tables(order_arrays)
    extras_text = render_correctly_rounded(extras)
    verify_text(extras_text, extras, correctly_rounded_index_tables())
    return text, extras_text, rounder.smallest


# ---------------------------------------------------------------------------
# Command line.


def main(argv=None):
    def run():
        text, extras_text, (margin, where) = generate()
        return [text, extras_text], [
            f"smallest distance from a rounding midpoint: {margin:.3g} ulp, at {where}"
        ]

    outputs = [
        ("--output", DEFAULT_OUTPUT, "file to write or check"),
        (
            "--correctly-rounded-output",
            DEFAULT_CORRECTLY_ROUNDED_OUTPUT,
            "the data of the correctly rounded rules",
        ),
    ]
    return generated_file.main("gen_tables.py", __doc__.splitlines()[0], outputs, run, argv)


if __name__ == "__main__":
    sys.exit(main())
