#!/usr/bin/env python3
"""Derive and check the constants of the asymptotic node formula.

core/src/families/legendre/formula_coefficients.hpp holds the constants that the formula
(core/src/families/legendre/node_formula.hpp) evaluates for the orders above 100, and
core/src/special/constants.hpp the doubles pi and pi/2 and the low part of pi. This program computes every
one of them that can be computed, in high precision, rounds it once to the
nearest double and compares it with the literal in the header:

  Z                  the rational coefficients of McMahon's expansion of
                     j_{0,k} in 1/beta, beta = (k - 1/4) pi;
  S                  the coefficients of the matching expansion of
                     J1(j_{0,k})^2 in e = 1/(k - 1/4);
  kTwoOverPiSquared  2/pi^2;
  kPi, kHalfPi       pi and pi/2;
  kPiLow             pi - kPi, the low part of pi;
  W1's constant      1/12.

The tables of the first zeros and of J1^2 at them, which the formula takes
below the indices where its series start, are bessel_zeros.inc's
(tools/gen_bessel_zeros.py). The reference zeros and J1 come from mpmath
(besseljzero, besselj). Both expansions
are derived here in exact rational arithmetic from Hankel's asymptotic
expansion of J0 (DLMF 10.17.3), J0(x) = M(x) cos(x - pi/4 + psi(x)) with
tan psi = Q(x) / P(x), P and Q Hankel's series in 1/x:

- The phase is (k - 1/2) pi at the k-th zero, so j = j_{0,k} solves
  j + psi(j) = beta; reverting that series gives McMahon's.
- With the phase theta(x) = x - pi/4 + psi(x), J0 = M cos theta and
  Y0 = M sin theta, and the Wronskian gives M^2 theta' = 2 / (pi x). At a
  zero J1(j)^2 = J0'(j)^2 = M^2 theta'^2, so J1(j)^2 = 2 theta'(j) / (pi j).

Both series are compared with mpmath's direct values at a few zeros, which
checks the derivation itself.

It then measures what the header's comments state: the error of the two
series evaluated in doubles exactly as node_formula.hpp does (Python's floats are
the same IEEE doubles, one rounding per operation) against the correctly
rounded zero and J1^2, over the indices each serves; the interval of
d = alpha^2 that the fitted polynomials serve; and the error of the fit T1
against the function it approximates, (alpha cos alpha - sin alpha) /
(8 alpha^3). T2, T3 and W1..W3 approximate coefficient functions of the
same expansion that have no closed form here.

Every literal must be the shortest decimal that reads back as its double (so
the compiler's conversion cannot round it to another one). Without --check
the derived literals are written into the headers, which are then laid out
by clang-format and read back.

Usage:
    tools/gen_formula_constants.py            rewrite the derived literals
    tools/gen_formula_constants.py --check    fail unless each is what it claims
"""

import argparse
import math
import re
import shutil
import subprocess
import sys
from fractions import Fraction
from pathlib import Path
from typing import NamedTuple

import mpmath
from mpmath import mp, mpf

from quadgen.cpp_arrays import array_pattern, read_arrays
from quadgen.errors import GeneratorError, require
from quadgen.rounding import error_in_ulps, nearest_double

SOURCE = Path(__file__).resolve().parent.parent / "core" / "src"
HEADERS = [
    SOURCE / "families" / "legendre" / "formula_coefficients.hpp",
    SOURCE / "special" / "constants.hpp",
]

WORK_DIGITS = 50

TABULATED_ZEROS = 20  # the tabulated zeros serve k = 1..20, the zero series every larger k
TABULATED_J1 = 21  # the tabulated J1^2 serve k = 1..21, the J1^2 series every larger k
Z_DEGREE = 8  # in q = 1/beta^2
S_DEGREE = 7  # in l = e^2
# Terms of each expansion derived here: those the header uses, and the
# first one it leaves out, which measures the truncation.
SERIES_TERMS = Z_DEGREE + 2
SMALLEST_FORMULA_ORDER = 101

# The series are measured at every index from where each takes over up to
# MEASURED_UP_TO, and at a few large ones, up to the largest index the
# formula is evaluated at (the middle of order 2^53 - 1).
MEASURED_UP_TO = 60
LARGE_INDICES = [100, 1000, 10**4, 10**5, 10**6, 2**31 - 1, 10**12, 2**52]
# What formula_coefficients.hpp states about them, in ulp of the correctly
# rounded value: exceeding it fails the check.
MAX_ZERO_SERIES_ULPS = 1.06
MAX_J1_SERIES_ULPS = 1.34
# The most that the error of T1 against its function may move theta, in ulp
# of theta.
MAX_T1_CHANGE_ULPS = 1e-3


# ---------------------------------------------------------------------------
# Power series with rational coefficients, as lists truncated after DEGREE.

DEGREE = 2 * SERIES_TERMS + 2


def zero_series():
    return [Fraction(0)] * (DEGREE + 1)


def multiply(a, b):
    c = zero_series()
    for i, x in enumerate(a):
        if x:
            for j in range(DEGREE + 1 - i):
                c[i + j] += x * b[j]
    return c


def reciprocal(a):
    """1 / a, for a series with a nonzero constant term."""
    b = zero_series()
    b[0] = 1 / a[0]
    for n in range(1, DEGREE + 1):
        b[n] = -sum(a[i] * b[n - i] for i in range(1, n + 1)) / a[0]
    return b


def power_of_one_plus(y, r):
    """(1 + y)^r for a series y without constant term and an integer r."""
    result = zero_series()
    result[0] = Fraction(1)
    term = list(result)
    binomial = Fraction(1)
    for m in range(1, DEGREE + 1):
        term = multiply(term, y)
        binomial = binomial * (r - m + 1) / m
        result = [a + binomial * b for a, b in zip(result, term, strict=True)]
    return result


def shifted(a, by):
    """a times t^by."""
    return ([Fraction(0)] * by + a)[: DEGREE + 1]


def add_multiple(a, factor, b):
    return [x + factor * y for x, y in zip(a, b, strict=True)]


# ---------------------------------------------------------------------------
# The two expansions.


def hankel_coefficient(k):
    """a_k(0) = (0 - 1^2)(0 - 3^2)...(0 - (2k - 1)^2) / (k! 8^k)."""
    product = Fraction(1)
    for i in range(1, k + 1):
        product *= -((2 * i - 1) ** 2)
    return product / (math.factorial(k) * 8**k)


def phase_correction():
    """psi(x) = arctan(Q(x) / P(x)) as a series in t = 1/x, where
    P = sum_k (-1)^k a_2k t^2k and Q = sum_k (-1)^k a_2k+1 t^(2k+1)."""
    p, q = zero_series(), zero_series()
    for k in range(DEGREE + 1):
        sign = -1 if (k // 2) % 2 else 1
        (p if k % 2 == 0 else q)[k] = sign * hankel_coefficient(k)
    ratio = multiply(q, reciprocal(p))
    ratio_squared = multiply(ratio, ratio)
    psi, power = zero_series(), ratio
    for m in range(DEGREE // 2 + 1):
        psi = add_multiple(psi, Fraction((-1) ** m, 2 * m + 1), power)
        power = multiply(power, ratio_squared)
    return psi


def zero_in_u(psi):
    """y(u) with j = beta (1 + y), u = 1/beta, from j + psi(j) = beta.

    In u that reads y = -u psi(j), psi(j) = sum_i psi_i u^i (1 + y)^-i;
    each pass of the iteration makes two more terms exact.
    """
    y = zero_series()
    for _ in range(DEGREE // 2 + 1):
        psi_of_j = zero_series()
        for i, coefficient in enumerate(psi):
            if coefficient:
                psi_of_j = add_multiple(psi_of_j, coefficient, shifted(power_of_one_plus(y, -i), i))
        y = [-c for c in shifted(psi_of_j, 1)]
    return y


class Expansions(NamedTuple):
    # c_m of j_{0,k} = beta + sum_m c_m / beta^(2m + 1), m = 0..SERIES_TERMS - 1
    mcmahon: list
    # g_m of J1(j_{0,k})^2 = (2/pi^2) e sum_m g_m (e/pi)^(2m), m = 0..SERIES_TERMS
    j1_squared: list


def expansions():
    psi = phase_correction()
    y = zero_in_u(psi)
    require(not any(y[1::2]), "the zero's series has odd powers of 1/beta")
    # J1(j)^2 = 2 theta'(j) / (pi j), with 1/j = u / (1 + y) and
    # theta'(j) = 1 + psi'(j) = 1 - sum_i i psi_i u^(i + 1) (1 + y)^-(i + 1);
    # as u = 1/beta = (e/pi), that is (2/pi^2) e G(u).
    derivative = zero_series()
    derivative[0] = Fraction(1)
    for i, coefficient in enumerate(psi):
        if coefficient:
            derivative = add_multiple(
                derivative, -i * coefficient, shifted(power_of_one_plus(y, -(i + 1)), i + 1)
            )
    g = multiply(power_of_one_plus(y, -1), derivative)
    require(not any(g[1::2]), "the J1^2 series has odd powers of 1/beta")
    return Expansions(
        [y[2 * m + 2] for m in range(SERIES_TERMS)], [g[2 * m] for m in range(SERIES_TERMS + 1)]
    )


def as_mpf(fraction):
    return mpf(fraction.numerator) / fraction.denominator


def s_term(series, m):
    """The coefficient of e^(2m + 1) in J1(j_{0,k})^2: 2 g_m / pi^(2m + 2)."""
    return 2 * as_mpf(series.j1_squared[m]) / mp.pi ** (2 * m + 2)


def mcmahon_zero(series, k, terms):
    beta = (k - mpf(1) / 4) * mp.pi
    return beta + sum(as_mpf(c) / beta ** (2 * m + 1) for m, c in enumerate(series.mcmahon[:terms]))


def series_j1_squared(series, k, first, last):
    e = 1 / (k - mpf(1) / 4)
    return sum(s_term(series, m) * e ** (2 * m + 1) for m in range(first, last + 1))


def check_derivation(series):
    """Both series against mpmath's direct values, from k = 21 on, where the
    truncated series are accurate far beyond double precision; and the
    structure the header relies on: J1^2 starts (2/pi^2) e with no e^3."""
    require(series.j1_squared[:2] == [1, 0], f"the J1^2 series starts {series.j1_squared[:2]}, expected 1, 0")
    for k in range(TABULATED_ZEROS + 1, TABULATED_ZEROS + 6):
        zero = mpmath.besseljzero(0, k)
        require(
            abs(mcmahon_zero(series, k, SERIES_TERMS) / zero - 1) < mpf(10) ** -25,
            f"McMahon's series misses j_(0,{k})",
        )
        require(
            abs(series_j1_squared(series, k, 0, SERIES_TERMS) / mpmath.besselj(1, zero) ** 2 - 1)
            < mpf(10) ** -25,
            f"the J1^2 series misses J1(j_(0,{k}))^2",
        )


# ---------------------------------------------------------------------------
# The double arithmetic of node_formula.hpp, operation by operation.


def horner(coefficients, y):
    acc = coefficients[0]
    for c in coefficients[1:]:
        acc = acc * y + c
    return acc


def zero_in_doubles(k, doubles):
    f = float(k) + -0.25
    g = doubles["kPi"][0] * f
    u = 1.0 / g
    q = u * u
    return horner(doubles["Z"], q) * u + g


def j1_squared_in_doubles(k, doubles):
    f = float(k) + -0.25
    e = 1.0 / f
    e_squared = e * e
    return (horner(doubles["S"], e_squared) * (e_squared * e_squared) + doubles["kTwoOverPiSquared"][0]) * e


def largest_d(doubles):
    """d = alpha^2 of the node with the largest angle that the formula
    computes. alpha = v j lies below pi/2 in the first half of an even
    order, and above it at the centre of an odd order, by less the larger
    the order: the largest is the centre node of the smallest odd order."""
    n = SMALLEST_FORMULA_ORDER
    v = 1.0 / (float(n) + 0.5)
    alpha = v * zero_in_doubles((n + 1) // 2, doubles)
    return alpha * alpha


# ---------------------------------------------------------------------------
# The literals.

ARRAY_RE = array_pattern("constexpr double")
SCALAR_RE = re.compile(r"constexpr double (\w+) = ([^;{]+);")


def read_literals(text):
    """{name: [literal, ...]} of every double array and double constant."""
    literals = read_arrays(text, "constexpr double", lambda name, item: item)
    for name, value in SCALAR_RE.findall(text):
        literals[name] = [value.strip()]
    return literals


class Expected(NamedTuple):
    double: float  # the nearest double
    meaning: str  # what it is the nearest double to


def expected_literals(series):
    """{name: [Expected, ...]}, arrays from the highest degree down."""
    expected = {
        "Z": [(c, f"{c}, the term in q^{m}") for m, c in enumerate(series.mcmahon[: Z_DEGREE + 1])][::-1],
        "S": [
            (s_term(series, m), f"2 ({series.j1_squared[m]}) / pi^{2 * m + 2}, the term in l^{m - 2}")
            for m in range(2, S_DEGREE + 3)
        ][::-1],
        "kTwoOverPiSquared": [(2 / mp.pi**2, "2/pi^2")],
        "kPi": [(+mp.pi, "pi")],
        "kHalfPi": [(mp.pi / 2, "pi/2")],
        "kPiLow": [(mp.pi - mpf(math.pi), "pi - kPi")],
    }
    return {
        name: [Expected(nearest_double(value, meaning), meaning) for value, meaning in values]
        for name, values in expected.items()
    }


def literal_problems(literals, expected):
    problems = []
    for name, values in expected.items():
        written = literals.get(name)
        if written is None:
            problems.append(f"{name} is not in the headers")
        elif len(written) != len(values):
            problems.append(f"{name} has {len(written)} values, expected {len(values)}")
        else:
            for i, (literal, value) in enumerate(zip(written, values, strict=True)):
                if literal != repr(value.double):
                    where = f"{name}[{i}]" if len(values) > 1 else name
                    problems.append(
                        f"{where} is {literal}; the nearest double to {value.meaning} is {value.double!r}"
                    )
    if literals["W1"][-1] != repr(1 / 12):
        problems.append(
            f"W1's constant term is {literals['W1'][-1]}, the nearest double to 1/12 is {1 / 12!r}"
        )
    return problems


# ---------------------------------------------------------------------------
# What the comments state.


def series_errors(doubles):
    """{k: (zero error, J1^2 error)} of both series evaluated in doubles, in
    ulp of the correctly rounded values."""
    errors = {}
    with mp.workdps(WORK_DIGITS + 20):  # the large indices need more digits
        for k in [*range(TABULATED_ZEROS + 1, MEASURED_UP_TO + 1), *LARGE_INDICES]:
            zero = mpmath.besseljzero(0, k)
            errors[k] = (
                error_in_ulps(zero_in_doubles(k, doubles), zero),
                error_in_ulps(j1_squared_in_doubles(k, doubles), mpmath.besselj(1, zero) ** 2),
            )
    return errors


def worst(errors, indices, which):
    """(the error of largest magnitude, its index) over the indices."""
    k = max(indices, key=lambda k: abs(errors[k][which]))
    return errors[k][which], k


def omitted_terms_in_ulps(series):
    """The first term of each series that the header leaves out, at the
    first index the series serves, in ulp of the value."""
    k = TABULATED_ZEROS + 1
    zero = mcmahon_zero(series, k, Z_DEGREE + 2) - mcmahon_zero(series, k, Z_DEGREE + 1)
    zero_ulps = abs(zero) / math.ulp(float(mpmath.besseljzero(0, k)))
    k = TABULATED_J1 + 1
    square = series_j1_squared(series, k, S_DEGREE + 3, S_DEGREE + 3)
    square_ulps = abs(square) / math.ulp(float(mpmath.besselj(1, mpmath.besseljzero(0, k)) ** 2))
    return float(zero_ulps), float(square_ulps)


def t1_function(d):
    """(alpha cos alpha - sin alpha) / (8 alpha^3) at alpha^2 = d, by its
    Taylor series, sum_m (-1)^m 2m / (8 (2m + 1)!) d^(m - 1), where the
    closed form would cancel."""
    alpha = mpmath.sqrt(d)
    if alpha < mpf("1e-3"):
        return sum((-1) ** m * 2 * m / (8 * mpmath.factorial(2 * m + 1)) * d ** (m - 1) for m in range(1, 12))
    return (alpha * mpmath.cos(alpha) - mpmath.sin(alpha)) / (8 * alpha**3)


def t1_fit_error(doubles, d_max):
    """The largest |T1(d) - t1(d)| over the interval, T1 evaluated in
    doubles, and the largest change of theta that it makes, in ulp of theta:
    T1 enters the angle as v^2 (alpha^2 / sin alpha) T1, most for the
    smallest order."""
    v = 1 / (mpf(SMALLEST_FORMULA_ORDER) + mpf(1) / 2)
    largest_error = largest_change = mpf(0)
    for d in [d_max * i / 2000 for i in range(1, 2001)] + [1e-32, 1e-16, 1e-8]:
        error = abs(horner(doubles["T1"], d) - t1_function(mpf(d)))
        alpha = mpmath.sqrt(d)
        largest_error = max(largest_error, error)
        largest_change = max(largest_change, v**2 * d / mpmath.sin(alpha) * error / math.ulp(float(alpha)))
    return float(largest_error), float(largest_change)


def measure(series, doubles):
    """Prints the figures and returns what exceeds its stated bound."""
    errors = series_errors(doubles)
    first_zero, first_square = TABULATED_ZEROS + 1, TABULATED_J1 + 1
    near = range(first_zero, MEASURED_UP_TO + 1)
    zero_near, zero_near_k = worst(errors, near, 0)
    zero_far, zero_far_k = worst(errors, LARGE_INDICES, 0)
    square_near, square_near_k = worst(errors, near[1:], 1)
    square_far, square_far_k = worst(errors, LARGE_INDICES, 1)
    zero_omitted, square_omitted = omitted_terms_in_ulps(series)
    d_max = largest_d(doubles)
    t1_error, t1_change = t1_fit_error(doubles, d_max)
    large = ", ".join(map(str, LARGE_INDICES))
    print(
        f"zero series in doubles: {errors[first_zero][0]:+.4f} ulp at k = {first_zero}; worst "
        f"{zero_near:+.4f} ulp (k = {zero_near_k}) over k = {first_zero}..{MEASURED_UP_TO}, "
        f"{zero_far:+.4f} ulp (k = {zero_far_k}) over k = {large}; "
        f"first term left out: {zero_omitted:.1e} ulp at k = {first_zero}\n"
        f"J1^2 series in doubles: {errors[TABULATED_J1][1]:+.4f} ulp at k = {TABULATED_J1} (tabulated); "
        f"worst {square_near:+.4f} ulp (k = {square_near_k}) over k = {first_square}..{MEASURED_UP_TO}, "
        f"{square_far:+.4f} ulp (k = {square_far_k}) over k = {large}; "
        f"first term left out: {square_omitted:.1e} ulp at k = {first_square}\n"
        f"fits in d = alpha^2, 0 < d <= {d_max!r}: T1 within {t1_error:.2e} of "
        f"(alpha cos alpha - sin alpha) / (8 alpha^3), moving theta by at most {t1_change:.1e} ulp",
        file=sys.stderr,
    )
    failures = []
    if abs(errors[first_zero][0]) >= 0.5:
        failures.append(f"the zero series does not give the nearest double to j_(0,{first_zero})")
    if max(abs(zero_near), abs(zero_far)) > MAX_ZERO_SERIES_ULPS:
        failures.append(f"the zero series is off by more than {MAX_ZERO_SERIES_ULPS} ulp")
    if max(abs(square_near), abs(square_far)) > MAX_J1_SERIES_ULPS:
        failures.append(f"the J1^2 series is off by more than {MAX_J1_SERIES_ULPS} ulp")
    if t1_change > MAX_T1_CHANGE_ULPS:
        failures.append(f"T1's error moves theta by more than {MAX_T1_CHANGE_ULPS} ulp")
    return failures


# ---------------------------------------------------------------------------
# Writing.


def rewrite(text, expected):
    """text with every derived array and constant written anew."""

    def array(match):
        values = expected.get(match[1])
        if values is None:
            return match[0]
        items = ", ".join(repr(value.double) for value in values)
        return f"constexpr double {match[1]}[{len(values)}] = {{{items}}};"

    def scalar(match):
        values = expected.get(match[1])
        return match[0] if values is None else f"constexpr double {match[1]} = {values[0].double!r};"

    return SCALAR_RE.sub(scalar, ARRAY_RE.sub(array, text))


def write(expected):
    for path in HEADERS:
        text = path.read_text()
        if (new := rewrite(text, expected)) != text:
            path.write_text(new)
            print(f"gen_formula_constants.py: wrote {path}", file=sys.stderr)
    clang_format = shutil.which("clang-format-21") or shutil.which("clang-format")
    if clang_format is None:
        print("gen_formula_constants.py: no clang-format; run tools/check-format --fix", file=sys.stderr)
    else:
        subprocess.run([clang_format, "-i", *map(str, HEADERS)], check=True)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "--check", action="store_true", help="do not write; fail unless every literal is what it claims"
    )
    args = parser.parse_args(argv)
    try:
        with mp.workdps(WORK_DIGITS):
            series = expansions()
            check_derivation(series)
            expected = expected_literals(series)
            if not args.check:
                write(expected)
            literals = read_literals("".join(path.read_text() for path in HEADERS))
            if problems := literal_problems(literals, expected):
                for problem in problems:
                    print(f"gen_formula_constants.py: {problem}", file=sys.stderr)
                print(
                    "Rewrite them with `tools/dev python3 tools/gen_formula_constants.py`.", file=sys.stderr
                )
                return 1
            print("gen_formula_constants.py: every derived literal is the nearest double", file=sys.stderr)
            doubles = {name: [float(literal) for literal in values] for name, values in literals.items()}
            failures = measure(series, doubles)
    except GeneratorError as error:
        print(f"gen_formula_constants.py: error: {error}", file=sys.stderr)
        return 2
    for failure in failures:
        print(f"gen_formula_constants.py: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
