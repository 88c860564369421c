#!/usr/bin/env python3
"""Write core/src/special/bessel_zeros.inc, the zeros of the Bessel functions and the values at them.

One home for every table of Bessel zeros the rules use, each value rounded
once from high precision (tools/quadgen/rounding.py):

- kJ0Zeros, kJ1Zeros: j_{a,k}, the k-th positive zero of J_a, a = 0, 1,
  k = 1..100, the nearest doubles;
- kJ1SquaredAtJ0Zeros: J_1(j_{0,k})^2, k = 1..21 (the Gauss-Legendre
  formula's weights);
- kJ0ZerosInverseJJ1Squared, kJ1ZerosInverseJJ2Squared: 1/(j J_{a+1}(j)^2)
  at j = j_{a,k}, k = 1..100 (the Lobatto and Radau expansions);
- in double-double, pairs (hi, lo) for k = 1..256: kJ0ZeroOffsets, the offset
  mu_k = j_{0,k} - (k - 1/4) pi of the zero from the leading term of
  McMahon's expansion, and kJ0ZeroModulusFactors, sigma_k = 2/(pi j J_1(j)^2)
  at j = j_{0,k} (the correctly rounded rules);
- the coefficients of McMahon's expansion of j_{nu,k} for real order nu as
  polynomials in mu = 4 nu^2 (DLMF 10.21.19), derived here in exact rational
  arithmetic from Hankel's expansion (DLMF 10.17.3), for bessel_zeros.hpp's
  zeros of real order: each coefficient as its nearest double
  (kMcMahonCoefficients) and the nearest double to what that leaves
  (kMcMahonCoefficientLows), the pair a double-double for the zeros that
  are wanted to about 2^-100, and for each term a bound g_m of its
  coefficients (kMcMahonTermBounds) that tells how many terms matter;
- kReciprocalGammaTaylor: the Taylor coefficients of 1/Gamma(1 + t) in t
  (those of 1/Gamma(z), DLMF 5.7.1, shifted by one degree) as double-double
  pairs, highest degree first, for J_{nu+1} at the first zero of an order
  nu = t - 1 near -1, where its power series serves.

J_{a+1}(j)^2 = J_a'(j)^2 at a zero of J_a (DLMF 10.6.2): the Christoffel
numbers of the Bessel-type expansions of Gauss rules involve exactly these.
The zeros come from mpmath's besseljzero, the values of J_{a+1} from besselj,
both at WORK_DIGITS digits; each zero is checked to be a sign change of J_a
and to lie within pi/2 of beta = (k + a/2 - 1/4) pi, the leading term of
McMahon's expansion (its correction is below 0.2 for a = 0, 1), so that no
zero of another index can pass. The emitted text is parsed back and compared
with the computed doubles.

Usage:
    tools/gen_bessel_zeros.py [--output PATH]          write the file
    tools/gen_bessel_zeros.py --check [--output PATH]  fail if the file differs
"""

import argparse
import math
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from quadgen.cpp_arrays import format_array, literal, require_line_length, require_read_back
from quadgen.errors import GeneratorError, require
from quadgen.generated_file import write_or_check
from quadgen.rounding import Rounder, double_double

DEFAULT_OUTPUT = Path(__file__).resolve().parent.parent / "core" / "src" / "special" / "bessel_zeros.inc"
WORK_DIGITS = 60
# How many zeros each table holds.
DOUBLE_ZEROS = 100
J1_SQUARED_AT_J0_ZEROS = 21
DOUBLE_DOUBLE_ZEROS = 256
# Terms of McMahon's expansion for real order: j = beta - sum_m P_m(mu) / (8 beta)^(2m - 1),
# m = 1..MCMAHON_TERMS.
MCMAHON_TERMS = 30
# 1/Gamma(1 + t) for 0 < t <= RECIPROCAL_GAMMA_REACH to 2^-64 by its Taylor
# polynomial of degree RECIPROCAL_GAMMA_TERMS - 1.
RECIPROCAL_GAMMA_TERMS = 30
RECIPROCAL_GAMMA_REACH = mpf("0.75")


# ---------------------------------------------------------------------------
# The integer orders.


def checked_zero(a, k):
    """j_{a,k} from mpmath, checked to be a zero of J_a of index k."""
    j = mpmath.besseljzero(a, k)
    beta = (k + mpf(a) / 2 - mpf(1) / 4) * mp.pi
    require(abs(j - beta) < mp.pi / 2, f"j_{a},{k} = {j} is not within pi/2 of its index's beta")
    step = j * mpf(10) ** (10 - WORK_DIGITS)
    require(mpmath.besselj(a, j - step) * mpmath.besselj(a, j + step) < 0, f"j_{a},{k} is no sign change")
    return j


def integer_order_tables(rounder):
    """The double and double-double tables, {name: [double, ...]} in file order."""
    tables = {}
    zeros = {a: [checked_zero(a, k) for k in range(1, DOUBLE_DOUBLE_ZEROS + 1)] for a in (0, 1)}
    for a in (0, 1):
        tables[f"kJ{a}Zeros"] = [rounder(j, f"j_{a},{k}") for k, j in enumerate(zeros[a][:DOUBLE_ZEROS], 1)]
    tables["kJ1SquaredAtJ0Zeros"] = [
        rounder(mpmath.besselj(1, j) ** 2, f"J1(j_0,{k})^2")
        for k, j in enumerate(zeros[0][:J1_SQUARED_AT_J0_ZEROS], 1)
    ]
    for a in (0, 1):
        tables[f"kJ{a}ZerosInverseJJ{a + 1}Squared"] = [
            rounder(1 / (j * mpmath.besselj(a + 1, j) ** 2), f"1/(j J_{a + 1}(j)^2) at j_{a},{k}")
            for k, j in enumerate(zeros[a][:DOUBLE_ZEROS], 1)
        ]
    offsets, factors = [], []
    for k, j in enumerate(zeros[0], 1):
        offsets += double_double(j - (k - mpf(1) / 4) * mp.pi)
        factors += double_double(2 / (mp.pi * j * mpmath.besselj(1, j) ** 2))
    tables["kJ0ZeroOffsets"] = offsets
    tables["kJ0ZeroModulusFactors"] = factors
    return tables


# ---------------------------------------------------------------------------
# McMahon's expansion for real order, with polynomial coefficients in mu.
#
# Hankel's expansion (DLMF 10.17.3) writes J_nu(x) = sqrt(2/(pi x)) (P cos w
# - Q sin w), w = x - (nu/2 + 1/4) pi, with P ~ sum_m (-1)^m a_{2m}(nu) x^-2m,
# Q ~ sum_m (-1)^m a_{2m+1}(nu) x^-(2m+1), a_m(nu) = prod_{i=1..m} (mu - (2i -
# 1)^2) / (m! 8^m). At a zero tan w = P/Q, so the k-th zero satisfies
# x = beta - arctan(Q/P), beta = (k + nu/2 - 1/4) pi (the branch that counts
# the zeros from 1: at nu = 1/2, Q = 0 and the zeros are k pi = beta exactly,
# and the zeros move continuously with nu; DLMF 10.21.19 states the result).
# Inverting x = beta - arctan(Q(x)/P(x)) as a
# series in 1/beta gives McMahon's coefficients. Series below are in
# y = 1/(8 x) with coefficients that are polynomials in mu (lists of
# Fractions, lowest degree first).


def trimmed(p):
    """p without zero coefficients of the highest degrees (the zero polynomial is [0])."""
    while len(p) > 1 and p[-1] == 0:
        p = p[:-1]
    return p


def poly_add(p, q):
    out = [Fraction(0)] * max(len(p), len(q))
    for i, c in enumerate(p):
        out[i] += c
    for i, c in enumerate(q):
        out[i] += c
    return trimmed(out)


def poly_mul(p, q):
    if p == [0] or q == [0]:
        return [Fraction(0)]
    out = [Fraction(0)] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            out[i + j] += a * b
    return trimmed(out)


def poly_scale(p, c):
    return [c * a for a in p]


class Series:
    """A power series in y truncated after degree `degree`, coefficients polynomials in mu."""

    def __init__(self, coefficients, degree):
        self.c = (list(coefficients) + [[Fraction(0)]] * (degree + 1))[: degree + 1]
        self.degree = degree

    def __add__(self, other):
        return Series([poly_add(a, b) for a, b in zip(self.c, other.c, strict=True)], self.degree)

    def __mul__(self, other):
        out = [[Fraction(0)] for _ in range(self.degree + 1)]
        for i, a in enumerate(self.c):
            for j, b in enumerate(other.c[: self.degree + 1 - i]):
                out[i + j] = poly_add(out[i + j], poly_mul(a, b))
        return Series(out, self.degree)

    def scaled(self, c):
        return Series([poly_scale(a, c) for a in self.c], self.degree)


def hankel_pq(degree):
    """P and Q of Hankel's expansion as series in y = 1/(8x): a_m(nu) x^-m = prod (mu - (2i-1)^2) / m! y^m."""
    p, q = [[Fraction(0)] for _ in range(degree + 1)], [[Fraction(0)] for _ in range(degree + 1)]
    product = [Fraction(1)]
    for m in range(degree + 1):
        if m > 0:
            product = poly_scale(
                poly_mul(product, [Fraction(-((2 * m - 1) ** 2)), Fraction(1)]), Fraction(1, m)
            )
        sign = Fraction(-1) ** (m // 2)
        (p if m % 2 == 0 else q)[m] = poly_scale(product, sign)
    return Series(p, degree), Series(q, degree)


def reciprocal(series):
    """1/series for a series with constant term 1."""
    require(series.c[0] == [Fraction(1)], "reciprocal of a series not starting with 1")
    out = [[Fraction(1)]] + [[Fraction(0)] for _ in range(series.degree)]
    for n in range(1, series.degree + 1):
        acc = [Fraction(0)]
        for i in range(1, n + 1):
            acc = poly_add(acc, poly_mul(series.c[i], out[n - i]))
        out[n] = poly_scale(acc, Fraction(-1))
    return Series(out, series.degree)


def arctan_series(t):
    """arctan of a series with no constant term: sum (-1)^i t^(2i+1)/(2i+1)."""
    out, power, square = Series([], t.degree), t, t * t
    for i in range(t.degree // 2 + 1):
        out = out + power.scaled(Fraction((-1) ** i, 2 * i + 1))
        power = power * square
    return out


def mcmahon_polynomials(terms):
    """P_1..P_terms with j = beta - sum_m P_m(mu) / (8 beta)^(2m - 1), each a list of Fractions."""
    degree = 2 * terms
    p, q = hankel_pq(degree)
    phase = arctan_series(q * reciprocal(p))  # arctan(Q/P) in y = 1/(8x), odd
    # x = beta - phase(1/(8x)). With b = 1/(8 beta) and x = beta (1 + e), e a series in
    # b^2 of polynomials in mu: 1/(8x) = b / (1 + e). Fixed-point iteration on e, one
    # order of b^2 gained per pass: e = -(1/beta) phase(b/(1+e)) = -8 b phase(b/(1+e)).
    e = Series([], degree)  # in b
    for _ in range(terms + 1):
        y = reciprocal(Series([[Fraction(1)]], degree) + e) * Series([[Fraction(0)], [Fraction(1)]], degree)
        composed, power = Series([], degree), Series([[Fraction(1)]], degree)
        for m in range(1, degree + 1):
            power = power * y
            composed = composed + Series([poly_mul(phase.c[m], c) for c in power.c], degree)
        e = Series([[Fraction(0)], [Fraction(-8)]], degree) * composed
    # j = beta (1 + e) = beta + beta e; beta b^(2m) = b^(2m - 1) / 8, so P_m = -e_(2m) / 8.
    for i in range(1, degree + 1, 2):
        require(all(c == 0 for c in e.c[i]), "McMahon's expansion has an odd power")
    return [poly_scale(e.c[2 * m], Fraction(-1, 8)) for m in range(1, terms + 1)]


def check_mcmahon(polynomials):
    """The first four against DLMF 10.21.19, and the series against mpmath's zeros."""
    known = [
        [Fraction(-1), Fraction(1)],
        [Fraction(4 * 31, 3), Fraction(-4 * 38, 3), Fraction(4 * 7, 3)],
        [Fraction(32 * c, 15) for c in (-3779, 3779 + 982, -982 - 83, 83)],
    ]
    for m, polynomial in enumerate(known):
        require(polynomials[m] == polynomial, f"McMahon's term {m + 1} is not DLMF 10.21.19's")
    # At nu = +-1/2 (mu = 1) the zeros are beta exactly: every term vanishes.
    require(all(sum(p) == 0 for p in polynomials), "McMahon's terms do not vanish at mu = 1")
    for nu, k in ((mpf(0), 40), (mpf("0.3"), 60), (mpf(7), 200), (mpf("2.5"), 30)):
        beta = (k + nu / 2 - mpf(1) / 4) * mp.pi
        mu = 4 * nu**2
        value = beta - sum(
            mpmath.polyval([mpf(c.numerator) / c.denominator for c in reversed(p)], mu)
            / (8 * beta) ** (2 * m - 1)
            for m, p in enumerate(polynomials, 1)
        )
        exact = mpmath.besseljzero(nu, k)
        require(
            abs(value - exact) < mpf(10) ** -25 * exact, f"McMahon's expansion is off at nu = {nu}, k = {k}"
        )


# Where the caller sums the expansion in double-double: beta >= slope |nu| + offset
# (core/src/special/bessel_large_argument.hpp).
MCMAHON_DOUBLE_DOUBLE_SLOPE = 5
MCMAHON_DOUBLE_DOUBLE_OFFSET = 40


def mcmahon_reach(polynomials):
    """The largest last term of the expansion relative to the zero at the start of its
    double-double region, over a grid of orders up to 10^6, each checked to be still
    decreasing there (the series is asymptotic: past its smallest term it grows)."""
    orders = [mpf(i) / 4 for i in range(40)] + list(range(10, 100, 2)) + list(range(100, 1001, 20))
    orders += [10**4, 10**5, 10**6]
    worst = mpf(0)
    for nu in orders:
        mu = 4 * mpf(nu) ** 2
        beta = MCMAHON_DOUBLE_DOUBLE_SLOPE * mpf(nu) + MCMAHON_DOUBLE_DOUBLE_OFFSET
        last = [
            abs(mpmath.polyval([mpf(c.numerator) / c.denominator for c in reversed(p)], mu))
            / (8 * beta) ** (2 * m - 1)
            / beta
            for m, p in ((len(polynomials) - 1, polynomials[-2]), (len(polynomials), polynomials[-1]))
        ]
        require(last[1] <= last[0] or last[1] < mpf(10) ** -40, f"McMahon's terms grow again at nu = {nu}")
        worst = max(worst, last[1])
    require(worst < mpf(2) ** -100, f"McMahon's last term reaches {worst} of the zero")
    return worst


def term_bound(polynomial):
    """g_m = max_i |c_(m,i)| / binomial(m, i) for P_m = sum_i c_(m,i) mu^i of degree m, rounded
    up: then sum_i |c_(m,i)| s^i q^(m - i) <= g_m (s + q)^m for s, q >= 0."""
    m = len(polynomial) - 1
    bound = max(abs(c) / math.comb(m, i) for i, c in enumerate(polynomial))
    rounded = float(bound)
    return rounded if Fraction(rounded) >= bound else math.nextafter(rounded, math.inf)


def mcmahon_tables(polynomials):
    """Each P_m's coefficients, highest degree first, in one array with offsets: the
    nearest doubles and, in a second array, the nearest doubles to their remainders;
    and each term's bound g_m."""
    coefficients, lows, starts = [], [], [0]
    for polynomial in polynomials:
        for c in reversed(polynomial):
            high = float(c)
            coefficients.append(high)
            lows.append(float(c - Fraction(high)))
        starts.append(len(coefficients))
    for m, polynomial in enumerate(polynomials, 1):
        require(len(polynomial) == m + 1, f"McMahon's P_{m} is not of degree {m}")
    bounds = [term_bound(polynomial) for polynomial in polynomials]
    return {
        "kMcMahonCoefficients": coefficients,
        "kMcMahonCoefficientLows": lows,
        "kMcMahonTermBounds": bounds,
    }, starts


# ---------------------------------------------------------------------------
# 1/Gamma(1 + t).


def reciprocal_gamma_table():
    """Pairs (hi, lo) of the Taylor coefficients of 1/Gamma(1 + t), highest degree first,
    checked to reach 2^-64 over (0, RECIPROCAL_GAMMA_REACH]."""
    taylor = mpmath.taylor(mpmath.rgamma, 0, RECIPROCAL_GAMMA_TERMS + 10)  # of 1/Gamma(z)
    shifted = taylor[1:]  # 1/Gamma(1 + t) = (1/t) / Gamma(t) = sum_k c_(k+1) t^k
    left_out = sum(
        abs(c) * RECIPROCAL_GAMMA_REACH**i for i, c in enumerate(shifted) if i >= RECIPROCAL_GAMMA_TERMS
    )
    require(left_out < mpf(2) ** -64, f"1/Gamma(1 + t): the terms left out reach {left_out}")
    kept = shifted[:RECIPROCAL_GAMMA_TERMS]
    for t in (mpf("0.001"), mpf("0.3"), RECIPROCAL_GAMMA_REACH):
        value = mpmath.polyval(list(reversed(kept)), t)
        require(abs(value - mpmath.rgamma(1 + t)) < mpf(2) ** -64, f"1/Gamma(1 + t) is off at t = {t}")
    pairs = []
    for c in reversed(kept):
        pairs += double_double(c)
    return {"kReciprocalGammaTaylor": pairs}


# ---------------------------------------------------------------------------
# Emitting and reading back.

PREFIX = "inline constexpr double"

HEADER = f"""\
// Generated by tools/gen_bessel_zeros.py: do not edit.
// Regenerate with `tools/dev python3 tools/gen_bessel_zeros.py`; `... --check` verifies this
// file. Every value is rounded once from {WORK_DIGITS} digits: kJ<a>Zeros[k - 1] = j_<a>,k;
// kJ1SquaredAtJ0Zeros[k - 1] = J1(j_0,k)^2; kJ<a>ZerosInverseJJ<a+1>Squared[k - 1] =
// 1 / (j J_<a+1>(j)^2) at j = j_<a>,k; pairs (hi, lo) of double-double values
// kJ0ZeroOffsets = j_0,k - (k - 1/4) pi and kJ0ZeroModulusFactors = 2 / (pi j J1(j)^2)
// at j = j_0,k, element 2 (k - 1); kMcMahonCoefficients the polynomials in mu = 4 nu^2
// of McMahon's expansion, term m from kMcMahonStart[m - 1], highest degree first, and
// kMcMahonCoefficientLows the rounded remainders, coefficient = high + low to 2^-106;
// kMcMahonTermBounds[m - 1] = max_i |c_m,i| / binomial(m, i) for P_m = sum_i c_m,i mu^i,
// rounded up;
// kReciprocalGammaTaylor pairs (hi, lo) of the Taylor coefficients of 1/Gamma(1 + t),
// highest degree first."""


def render(tables, starts):
    lines = [HEADER]
    lines.append(f"inline constexpr std::uint64_t kDoubleZeros = {DOUBLE_ZEROS};")
    lines.append(f"inline constexpr std::uint64_t kJ1SquaredAtJ0ZerosCount = {J1_SQUARED_AT_J0_ZEROS};")
    lines.append(f"inline constexpr std::uint64_t kDoubleDoubleZeros = {DOUBLE_DOUBLE_ZEROS};")
    lines.append(f"inline constexpr int kMcMahonTerms = {MCMAHON_TERMS};")
    lines.append(f"inline constexpr int kReciprocalGammaTerms = {RECIPROCAL_GAMMA_TERMS};")
    for name, values in tables.items():
        lines += format_array(f"{PREFIX} {name}[{len(values)}]", [repr(v) for v in values])
    lines += format_array(f"inline constexpr int kMcMahonStart[{len(starts)}]", [literal(s) for s in starts])
    return "\n".join(lines) + "\n"


def generate():
    rounder = Rounder()
    with mp.workdps(WORK_DIGITS):
        tables = integer_order_tables(rounder)
        polynomials = mcmahon_polynomials(MCMAHON_TERMS)
        check_mcmahon(polynomials)
        tables.update(reciprocal_gamma_table())
        reach = mcmahon_reach(polynomials)
    series, starts = mcmahon_tables(polynomials)
    tables.update(series)
    text = render(tables, starts)
    require_read_back(text, PREFIX, tables)
    require_line_length(text)
    return text, rounder.smallest, reach


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="do not write; fail if the file differs")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT, help=f"default: {DEFAULT_OUTPUT}")
    args = parser.parse_args(argv)
    try:
        text, (margin, where), reach = generate()
    except GeneratorError as error:
        print(f"gen_bessel_zeros.py: error: {error}", file=sys.stderr)
        return 2
    print(
        f"gen_bessel_zeros.py: smallest distance from a rounding midpoint: {margin:.3g} ulp, at {where}",
        file=sys.stderr,
    )
    print(
        f"gen_bessel_zeros.py: McMahon's term {MCMAHON_TERMS} at beta = {MCMAHON_DOUBLE_DOUBLE_SLOPE} |nu| + "
        f"{MCMAHON_DOUBLE_DOUBLE_OFFSET}, 0 <= nu <= 10^6: below {float(reach):.3g} of the zero",
        file=sys.stderr,
    )
    return write_or_check(((args.output, text),), args.check, "gen_bessel_zeros.py")


if __name__ == "__main__":
    sys.exit(main())
