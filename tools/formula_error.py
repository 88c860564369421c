#!/usr/bin/env python3
"""Measure the error of the asymptotic node formula itself, free of rounding.

The library computes the nodes of orders n > 100 from an expansion in
v = 1/(n + 1/2) about the zeros j = j_{0,k} of J0,

    theta = alpha + v alpha t (T1 + h T2 + h^2 T3),
    w     = 2v / (J1(j)^2 (j / sin alpha) (1 + h (W1 + h W2 + h^2 W3))),

with alpha = v j, t = v^2 j / sin alpha, h = t^2 and T1..W3 polynomials in
d = alpha^2 (core/src/families/legendre/formula_coefficients.hpp). This program evaluates
exactly that expression, with the committed double coefficients read from
the header as exact binary numbers, in high-precision arithmetic and with the
exact Bessel zero and J1(j)^2, so that no rounding of the library enters. It
compares the result with the exact node, found by Newton's method on the
three-term recurrence of P_n in 200-bit arithmetic (the shared
high-precision reference, tools/quadgen/gauss.py), and prints the worst
error in units in the last place of the correctly rounded exact value, per
range of n and of k. What it prints is the truncation error of the expansion
together with the error of the polynomial fits: the part of the library's
error that more precise arithmetic cannot remove.

The polynomials are evaluated over d in (0, (pi/2 + v)^2], the range the
first half of every rule of order above 100 uses (the second half is its
mirror image).

Usage:
    tools/formula_error.py                 the default orders (a few minutes)
    tools/formula_error.py --orders 101 5000 --every-node
    tools/formula_error.py --jobs 8        worker processes (default 8)
    tools/formula_error.py --correctly-rounded   the expansion the correctly rounded rules
                                           evaluate instead (five terms, core/src/families/legendre_correctly_rounded/correctly_rounded_expansion.inc)
    tools/formula_error.py --bounds        that, against the truncation bounds they assume
    tools/formula_error.py --correctly-rounded --exact-f1   that with F1 replaced by the function
                                           it fits, which shows what the rest of the expansion leaves

The correctly rounded rules evaluate more of the same expansion
(tools/gen_correctly_rounded_expansion.py says what each function is), with
eps = v^2 and F1 = f_1 in d directly:

    theta = alpha + alpha eps F1 + v alpha t h (T2 + h (T3 + h (T4 + h T5))),
    w     = (2v / (J1(j)^2 (j / sin alpha))) (1 - eps (F1 + 1/8) + h^2 (H2 + h (H3 + h (H4 + h H5)))).
"""

import argparse
import functools
import math
import re
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from quadgen import gauss, recurrence
from quadgen.bessel import mcmahon_offset
from quadgen.rounding import exact_fraction

COEFFICIENTS = (
    Path(__file__).resolve().parent.parent
    / "core"
    / "src"
    / "families"
    / "legendre"
    / "formula_coefficients.hpp"
)
# The truncation bounds that the correctly rounded rules assume, checked
# against the measurement by --bounds.
CORRECTLY_ROUNDED_DIR = COEFFICIENTS.parent.parent / "legendre_correctly_rounded"
CORRECTLY_ROUNDED = CORRECTLY_ROUNDED_DIR / "correctly_rounded_formula.hpp"
CORRECTLY_ROUNDED_EXPANSION = CORRECTLY_ROUNDED_DIR / "correctly_rounded_expansion.inc"
CORRECTLY_ROUNDED_POLYNOMIALS = ["ThetaF1", "ThetaT2", "ThetaT3", "ThetaT4", "ThetaT5"] + [
    f"WeightH{m}" for m in range(2, 6)
]
FORMULA_DIGITS = 50
NEWTON_BITS = 200
# Orders whose every first-half node is measured by default, and larger
# orders measured on a sample of nodes (both ends, the centre, spread
# evenly in between).
DEFAULT_EVERY_NODE = [
    *range(101, 111),
    111,
    121,
    137,
    151,
    175,
    200,
    250,
    300,
    400,
    500,
    700,
    1000,
    1500,
    2000,
]
DEFAULT_SAMPLED = [5000, 10000, 20000, 100000, 1000000]
SAMPLE_EVEN = 48
# Ranges of the node index k, as (label, test); k is a first-half index,
# 2k - 1 <= n.
K_RANGES = [
    ("k <= 20", lambda n, k: k <= 20),
    ("21 <= k <= 60", lambda n, k: 21 <= k <= 60),
    ("k > 60, theta < pi/4", lambda n, k: k > 60 and 4 * k < n),
    ("centre quarter", lambda n, k: k > 60 and 4 * k >= n),
]
N_RANGES = [
    (101, 101),
    (102, 110),
    (111, 150),
    (151, 200),
    (201, 300),
    (301, 500),
    (501, 1000),
    (1001, 2000),
    (2001, 5000),
    (5001, 20000),
    (20001, 10**6),
]


def read_array(text, name, path):
    match = re.search(rf"constexpr double {name}\[\d+\] = \{{([^}}]*)\}};", text)
    if match is None:
        raise SystemExit(f"formula_error.py: no {name} in {path}")
    return [float(item) for item in match.group(1).split(",") if item.strip()]


def read_polynomials(correctly_rounded=False):
    """The coefficient lists, highest degree first, by name.

    Those of the fast formula (T1..T3, W1..W3 of the header), or with
    correctly_rounded those of the expansion the correctly rounded rules
    evaluate.
    """
    if correctly_rounded:
        text = CORRECTLY_ROUNDED_EXPANSION.read_text()
        return {
            name: read_array(text, name, CORRECTLY_ROUNDED_EXPANSION)
            for name in CORRECTLY_ROUNDED_POLYNOMIALS
        }
    text = COEFFICIENTS.read_text()
    return {name: read_array(text, name, COEFFICIENTS) for name in ("T1", "T2", "T3", "W1", "W2", "W3")}


def read_truncation_bounds(path=CORRECTLY_ROUNDED):
    """The bound function of relative truncation error the library uses (theta and w alike)."""
    text = path.read_text()
    constants = {}
    for name in ("TruncationSafety", "TruncationV2", "TruncationV4", "TruncationV12"):
        match = re.search(rf"constexpr double k{name} = ([^;]+);", text)
        if match is None:
            raise SystemExit(f"formula_error.py: no k{name} in {path}")
        constants[name] = float(match.group(1))

    def of_order(n):
        v = 1 / (n + 0.5)
        terms = sum(constants[f"TruncationV{p}"] * v**p for p in (2, 4, 12))
        return constants["TruncationSafety"] * terms

    return of_order


def horner(coefficients, y):
    acc = mpf(coefficients[0])
    for c in coefficients[1:]:
        acc = acc * y + mpf(c)
    return acc


# McMahon's expansion of j_{0,k} (quadgen/bessel.py) and the expansion of the modulus of the
# Hankel functions, M_0(x)^2 ~ (2 / (pi x)) sum_m (-1)^m ((2m-1)!!)^3 /
# ((2m)!! (2x)^(2m)) (DLMF 10.18.17). At a zero of J0 the Wronskian gives
# J1(j)^2 = 4 / (pi j M_0(j))^2. Beyond BESSEL_SERIES_FROM both series are
# far more accurate than FORMULA_DIGITS (the first omitted McMahon term is
# below 1e-41 there), and much cheaper than root finding at large k.
BESSEL_SERIES_FROM = 1000


def bessel_zero_data(k):
    """j_{0,k} and J1(j_{0,k})^2 at the current mpmath precision."""
    if k < BESSEL_SERIES_FROM:
        j = mpmath.besseljzero(0, k)
        return j, mpmath.besselj(1, j) ** 2
    j = (k - mpf(1) / 4) * mp.pi + mcmahon_offset(k)
    modulus, term = mpf(0), mpf(1)
    for m in range(12):
        modulus += term
        term *= -(mpf(2 * m + 1) ** 3) / (2 * m + 2) / (2 * j) ** 2
    return j, 2 / (mp.pi * j * modulus)


def formula_node(n, k, polys):
    """The formula's angle and weight with exact Bessel data, at FORMULA_DIGITS digits."""
    with mp.workdps(FORMULA_DIGITS):
        v = 1 / (mpf(n) + mpf(0.5))
        j, c = bessel_zero_data(k)
        alpha = v * j
        d = alpha * alpha
        s = mpmath.sin(alpha)
        r = j / s
        t = v * v * r
        h = t * t
        if "ThetaF1" in polys:
            eps = v * v
            if polys["ThetaF1"] is None:
                # f_1 itself, (alpha cot alpha - 1) / (8 alpha^2), instead of its fit.
                f1 = (alpha * mpmath.cot(alpha) - 1) / (8 * d)
            else:
                f1 = horner(polys["ThetaF1"], d)
            t2, t3, t4, t5 = (horner(polys[f"ThetaT{m}"], d) for m in range(2, 6))
            h2, h3, h4, h5 = (horner(polys[f"WeightH{m}"], d) for m in range(2, 6))
            theta = alpha + alpha * eps * f1 + v * alpha * t * h * (t2 + h * (t3 + h * (t4 + h * t5)))
            factor = 1 - eps * (f1 + mpf(1) / 8) + h * h * (h2 + h * (h3 + h * (h4 + h * h5)))
            weight = 2 * v / (c * r) * factor
            return theta, weight
        t1, t2, t3 = (horner(polys[name], d) for name in ("T1", "T2", "T3"))
        w1, w2, w3 = (horner(polys[name], d) for name in ("W1", "W2", "W3"))
        theta = alpha + v * alpha * t * (t1 + h * (t2 + h * t3))
        weight = 2 * v / (c * r * (1 + h * (w1 + h * (w2 + h * w3))))
        return theta, weight


@functools.cache
def legendre_recurrence(n):
    """The recurrence of the orthonormal P_0..P_n at NEWTON_BITS bits (one per order and process)."""
    return gauss.orthonormal(recurrence.jacobi(n, 0, 0), n, NEWTON_BITS)


def exact_node(n, k, theta0):
    """Angle and weight of node k of order n, from the shared high-precision reference.

    Newton's method on the recurrence of P_n (tools/quadgen/gauss.py) starts
    from the formula's value, within ~1e-15 of the zero (1e-30 for the
    correctly rounded expansion), so two or three evaluations take it to
    the working precision; the node is checked to be the zero of its index
    (node k counted from +1 is number n + 1 - k from the left), and the
    weight is the Christoffel number 2 / sum_j p^_j(x)^2.
    """
    poly = legendre_recurrence(n)
    with mp.workprec(NEWTON_BITS + 16):
        start = gauss.fixed(exact_fraction(mpmath.cos(theta0)), poly.fraction_bits)
        x, at = gauss.polish(poly, start, n + 1 - k, n)
        theta = mpmath.acos(gauss.to_mpf(x, -poly.fraction_bits))
        weight = 2 / gauss.to_mpf(*at.sum_of_squares)
        return +theta, +weight


def ulp(value):
    """Spacing of the doubles in the binade of the double nearest value."""
    return mpf(math.ulp(float(value)))


def measure(task):
    n, k, polys = task
    with mp.workdps(FORMULA_DIGITS):
        theta_f, weight_f = formula_node(n, k, polys)
        theta_x, weight_x = exact_node(n, k, theta_f)
        return (
            n,
            k,
            float((theta_f - theta_x) / ulp(theta_x)),
            float((weight_f - weight_x) / ulp(weight_x)),
            float((theta_f - theta_x) / theta_x),
            float((weight_f - weight_x) / weight_x),
        )


def sampled_indices(n):
    half = (n + 1) // 2
    ends = set(range(1, 65)) | set(range(half - 3, half + 1))
    spread = {1 + (half - 1) * i // SAMPLE_EVEN for i in range(SAMPLE_EVEN + 1)}
    return sorted(k for k in ends | spread if 1 <= k <= half)


def label_of_n(n):
    for low, high in N_RANGES:
        if low <= n <= high:
            return f"{low}..{high}" if low != high else f"{low}"
    return f"{n}"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--orders", type=int, nargs="*", help="orders to measure instead of the defaults")
    parser.add_argument("--every-node", action="store_true", help="every first-half node of --orders")
    parser.add_argument("--jobs", type=int, default=8, help="worker processes")
    parser.add_argument("--per-order", action="store_true", help="also print the worst errors of each order")
    parser.add_argument(
        "--correctly-rounded",
        action="store_true",
        help="measure the expansion as the correctly rounded rules evaluate it (five terms)",
    )
    parser.add_argument(
        "--bounds",
        action="store_true",
        help="with --correctly-rounded implied: also print, per order, the worst relative errors as fractions "
        "of the bounds the correctly rounded rules assume (core/src/families/legendre_correctly_rounded/correctly_rounded_formula.hpp); fails if "
        "one exceeds 1/2",
    )
    parser.add_argument(
        "--exact-f1",
        action="store_true",
        help="with --correctly-rounded: F1 from its closed form instead of the fit, whose error otherwise "
        "hides the other parts of the truncation error",
    )
    args = parser.parse_args(argv)
    correctly_rounded = args.correctly_rounded or args.bounds
    if args.exact_f1 and not args.correctly_rounded:
        parser.error("--exact-f1 goes with --correctly-rounded")
    polys = read_polynomials(correctly_rounded)
    if args.exact_f1:
        polys["ThetaF1"] = None
    if args.orders:
        plan = [(n, args.every_node) for n in args.orders]
    else:
        plan = [(n, True) for n in DEFAULT_EVERY_NODE] + [(n, False) for n in DEFAULT_SAMPLED]
    tasks = []
    for n, every in plan:
        if n <= 100:
            raise SystemExit("formula_error.py: the formula serves orders above 100")
        indices = range(1, (n + 1) // 2 + 1) if every else sampled_indices(n)
        tasks += [(n, k, polys) for k in indices]
    # The largest orders first, so that the pool ends with short tasks.
    tasks.sort(key=lambda task: -task[0])
    worst = {}
    per_order = {}
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for n, k, e_theta, e_weight, r_theta, r_weight in pool.map(measure, tasks, chunksize=4):
            for key, table in (((label_of_n(n), label), worst) for label, test in K_RANGES if test(n, k)):
                entry = table.setdefault(key, [0.0, None, 0.0, None, 0.0, 0.0, 0])
                if abs(e_theta) >= abs(entry[0]):
                    entry[0:2] = [e_theta, (n, k)]
                if abs(e_weight) >= abs(entry[2]):
                    entry[2:4] = [e_weight, (n, k)]
                entry[4] = max(entry[4], abs(r_theta))
                entry[5] = max(entry[5], abs(r_weight))
                entry[6] += 1
            order = per_order.setdefault(n, [0.0, 0, 0.0, 0, 0.0, 0.0])
            if abs(e_theta) >= abs(order[0]):
                order[0:2] = [e_theta, k]
            if abs(e_weight) >= abs(order[2]):
                order[2:4] = [e_weight, k]
            order[4] = max(order[4], abs(r_theta))
            order[5] = max(order[5], abs(r_weight))
    measured = sorted({n for n, _ in plan})
    variant = " (five terms, as the correctly rounded rules)" if correctly_rounded else ""
    if args.exact_f1:
        variant = " (five terms, F1 exact)"
    print(
        f"error of the formula{variant} with exact Bessel data, {FORMULA_DIGITS}-digit arithmetic, "
        "in ulp of the exact value"
    )
    print(f"orders measured: {', '.join(map(str, measured))}")
    print(
        f"{'n':>16} {'k':>22} {'nodes':>6} {'theta ulp':>12} {'at (n, k)':>16} {'w ulp':>12} {'at (n, k)':>16}"
        f" {'|rel theta|':>11} {'|rel w|':>11}"
    )
    for low, high in N_RANGES:
        n_label = f"{low}..{high}" if low != high else f"{low}"
        for k_label, _ in K_RANGES:
            entry = worst.get((n_label, k_label))
            if entry is None:
                continue
            print(
                f"{n_label:>16} {k_label:>22} {entry[6]:>6} {entry[0]:>+12.3e} {str(entry[1]):>16}"
                f" {entry[2]:>+12.3e} {str(entry[3]):>16} {entry[4]:>11.2e} {entry[5]:>11.2e}"
            )
    if args.per_order:
        print("worst per order: n, theta ulp (k), w ulp (k); largest relative errors of theta and w")
        for n in measured:
            e_theta, k_theta, e_weight, k_weight, r_theta, r_weight = per_order[n]
            print(
                f"order {n}: theta {e_theta:+.3e} (k = {k_theta}), w {e_weight:+.3e} (k = {k_weight}); "
                f"relative {r_theta:.3e}, {r_weight:.3e}"
            )
    if args.bounds:
        theta_bound = weight_bound = read_truncation_bounds()
        worst = 0.0
        print("worst relative error as a fraction of the correctly rounded rules' truncation bound")
        for n in measured:
            theta_fraction = per_order[n][4] / theta_bound(n)
            weight_fraction = per_order[n][5] / weight_bound(n)
            worst = max(worst, theta_fraction, weight_fraction)
            print(f"order {n}: theta {theta_fraction:.3f}, w {weight_fraction:.3f}")
        if worst > 0.5:
            print(f"formula_error.py: a measured error reaches {worst:.3f} of its bound (more than 1/2)")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
