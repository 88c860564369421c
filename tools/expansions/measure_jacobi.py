"""The accuracy of the Gauss-Jacobi model, or of the library's rules, per
region, against tools/quadgen's high-precision reference.

    python3 -m expansions.measure_jacobi rules [--max-n N] [--every K]   whole rules
    python3 -m expansions.measure_jacobi nodes                            sampled nodes of large rules
    python3 -m expansions.measure_jacobi parameters                       large parameters

(from tools/, through tools/dev). With --library the rules are the C++
family's (quorix._ext.family_angles, the extension on PYTHONPATH), the
regions the model's boundaries, which the C++ keeps. Errors: the angle in ulp of the exact
theta, the weight in ulp of the exact weight (relative), the log weight in
ulp of max(1, |log w|) (an absolute error near log w = 0, where the sum of
logarithms that forms it cannot be relative). Each printed figure is the
worst over every node of every case of its region; the model's own
rounding (NumPy's sin, cos, log, exp and pow, which are the C library's)
is part of what is measured.

Whole rules cost the reference about 3 n^2 us each, shared among processes.
For large rules single nodes are checked: Newton's method in high precision
on the recurrence (tools/quadgen/gauss.py, O(n) per step) from the model's
node, refused unless it lands on the zero of the same index (the Sturm
count), with the weight as the Christoffel number of that evaluation; and
the whole model rule's sum of weights against the mass
2^(a+b+1) B(a+1, b+1).
"""

import argparse
import math
import os
from concurrent.futures import ProcessPoolExecutor

import mpmath
import numpy as np

from quadgen import gauss, recurrence, reference
from quadgen.rounding import error_in_ulps

from . import jacobi_model, recurrence_region

# Set by --library before the worker processes start (they inherit the
# environment): the rules measured are the library's.
LIBRARY = "QUORIX_MEASURE_LIBRARY"


class LibraryRules:
    """The library's rules in the model's shape (jacobi_rule, jacobi_nodes)."""

    @staticmethod
    def regions(n, a, b):
        if n <= recurrence_region.small_n(a, b):
            return np.full(n, "march" if n >= recurrence_region.MARCH_FROM else "recurrence")
        split = jacobi_model.split_index(n, a, b)
        # Element i is node n - i from x = +1, computed from +1 up to the split.
        return np.where(n - np.arange(n) <= split, "left", "right")

    @staticmethod
    def jacobi_rule(n, a, b):
        from quorix import _ext

        family = _ext.FAMILIES["jacobi"]
        theta, w = _ext.family_angles(family, n, a, b)
        _, log_w = _ext.family_angles(family, n, a, b, log_weights=True)
        return jacobi_model.ModelRule(theta, w, log_w, LibraryRules.regions(n, a, b))

    @staticmethod
    def jacobi_nodes(n, a, b, index):
        rule = LibraryRules.jacobi_rule(n, a, b)
        i = np.asarray(index) - 1
        return rule.theta[i], rule.w[i], rule.log_w[i], rule.region[i]


def source():
    return LibraryRules if os.environ.get(LIBRARY) else jacobi_model


# max(|alpha|, |beta|) <= 5, with the cases named in the issue.
PARAMETER_GRID = sorted(
    {(a, b) for a in (-0.9, -0.5, 0.0, 0.9, 2.0, 5.0) for b in (-0.9, -0.5, 0.0, 0.9, 2.0, 5.0)}
    | {(0.9, -0.1), (-0.5, 0.0), (4.5, -0.7)}
)
NAMED = [(0.0, 0.0), (0.9, -0.1), (-0.5, -0.5), (3.0, 7.0)]
LARGE_N = [3000, 10**4, 10**5, 10**6]
LARGE_N_PARAMETERS = [(0.0, 0.0), (0.9, -0.1), (-0.5, 0.0), (5.0, -0.9), (3.0, 7.0)]
SAMPLED_NODES = 24
LARGE_PARAMETERS = [
    (n, a, b)
    for n in (5, 40, 200, 1000)
    for a, b in ((1000.0, 1000.0), (1000.0, 0.5), (100.0, -0.5), (30.0, 300.0))
]


def log_weight_error(computed, exact):
    return float((mpmath.mpf(computed) - exact) / (max(1, abs(exact)) * 2.0**-52))


class Worst:
    """The worst errors per region: region -> [angle, weight, log weight, nodes,
    (n, alpha, beta, index) of the worst angle, of the worst weight]."""

    def __init__(self):
        self.by_region = {}

    def add(self, region, theta, w, log_w, where):
        entry = self.by_region.setdefault(region, [0.0, 0.0, 0.0, 0, None, None])
        if abs(theta) >= entry[0]:
            entry[0], entry[4] = abs(theta), where
        if abs(w) >= entry[1]:
            entry[1], entry[5] = abs(w), where
        entry[2] = max(entry[2], abs(log_w))
        entry[3] += 1

    def merge(self, other):
        for region, (t, w, lw, count, where_t, where_w) in other.by_region.items():
            entry = self.by_region.setdefault(region, [0.0, 0.0, 0.0, 0, None, None])
            if t >= entry[0]:
                entry[0], entry[4] = t, where_t
            if w >= entry[1]:
                entry[1], entry[5] = w, where_w
            entry[2] = max(entry[2], lw)
            entry[3] += count

    def table(self, title):
        lines = [
            title,
            "| region | nodes | angle (ulp) | at (n, a, b, k) | weight (ulp) | at | log weight (ulp) |",
            "|---|---|---|---|---|---|---|",
        ]
        for region, (t, w, lw, count, where_t, where_w) in sorted(self.by_region.items()):
            lines.append(f"| {region} | {count} | {t:.2f} | {where_t} | {w:.2f} | {where_w} | {lw:.2f} |")
        return "\n".join(lines)


def measure_rule(task):
    n, a, b = task
    worst = Worst()
    model = source().jacobi_rule(n, a, b)
    exact = reference.jacobi(n, a, b, jobs=1)
    for i in range(n):
        worst.add(
            model.region[i],
            error_in_ulps(model.theta[i], exact.theta[i]),
            error_in_ulps(model.w[i], exact.w[i]),
            log_weight_error(model.log_w[i], exact.log_w[i]),
            (n, a, b, i + 1),
        )
    return task, worst


def run(tasks, jobs):
    worst = Worst()
    per_case = {}
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        for task, result in pool.map(measure_rule, tasks, chunksize=1):
            worst.merge(result)
            per_case[task] = result
    return worst, per_case


def worst_of(per_case, pairs):
    out = Worst()
    for (_n, a, b), result in per_case.items():
        if (a, b) in pairs:
            out.merge(result)
    return out


def rules(max_n, every, jobs):
    orders = sorted(set(range(1, min(max_n, 300) + 1)) | set(range(300, max_n + 1, every)))
    tasks = [(n, a, b) for a, b in PARAMETER_GRID + [(3.0, 7.0)] for n in orders]
    # The largest first, so that the processes finish together.
    tasks.sort(key=lambda t: -t[0])
    _, per_case = run(tasks, jobs)
    grid = worst_of(per_case, set(PARAMETER_GRID))
    print(
        grid.table(
            f"Whole rules, n = 1..{min(max_n, 300)} and every {every}th to {max_n}, "
            f"{len(PARAMETER_GRID)} parameter pairs with max(|alpha|, |beta|) <= 5"
        )
    )
    for pair in NAMED:
        print(worst_of(per_case, {pair}).table(f"\n{pair}"))


def exact_node(poly, rec, n, index, theta):
    """The reference node and weight of an index from a start near theta."""
    f = poly.fraction_bits
    with mpmath.workprec(f + 20):
        start = int(mpmath.floor(mpmath.cos(mpmath.mpf(theta)) * mpmath.mpf(2) ** f))
        x, at = gauss.polish(poly, start, index, n)
        x = mpmath.mpf(x) / mpmath.mpf(2) ** f
        log_w = recurrence.log_mass(rec) - mpmath.log(gauss.to_mpf(*at.sum_of_squares))
        return mpmath.acos(x), mpmath.exp(log_w), log_w


def measure_nodes(task):
    n, a, b, indexes = task
    rec = recurrence.jacobi(n, a, b)
    poly = gauss.orthonormal(rec, n)
    theta, w, log_w, region = source().jacobi_nodes(n, a, b, np.array(indexes))
    worst = Worst()
    for i, index in enumerate(indexes):
        t, ew, elw = exact_node(poly, rec, n, int(index), theta[i])
        worst.add(
            region[i],
            error_in_ulps(theta[i], t),
            error_in_ulps(w[i], ew),
            log_weight_error(log_w[i], elw),
            (n, a, b, index),
        )
    return task[:3], worst


def sample_indexes(n):
    """Nodes at both ends, around the middle and spread between."""
    ends = list(range(1, 5)) + list(range(n - 3, n + 1))
    middle = [n // 2 - 1, n // 2, n // 2 + 1, n // 2 + 2]
    spread = np.unique(np.geomspace(5, n // 2, SAMPLED_NODES // 4).astype(int)).tolist()
    picks = set(ends + middle + spread + [n + 1 - k for k in spread])
    return sorted(k for k in picks if 1 <= k <= n)


def mass_check(n, a, b):
    rule = source().jacobi_rule(n, a, b)
    mass = math.exp2(a + b + 1) * math.gamma(a + 1) * math.gamma(b + 1) / math.gamma(a + b + 2)
    return float(math.fsum(rule.w) / mass - 1)


def nodes(jobs):
    tasks = [(n, a, b, sample_indexes(n)) for n in LARGE_N for a, b in LARGE_N_PARAMETERS]
    tasks.sort(key=lambda t: -t[0])
    worst = Worst()
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        for _, result in pool.map(measure_nodes, tasks, chunksize=1):
            worst.merge(result)
    print(
        worst.table(
            f"Sampled nodes (ends, middle, spread; about {SAMPLED_NODES + 12} a rule) of n in {LARGE_N}, "
            f"(alpha, beta) in {LARGE_N_PARAMETERS}"
        )
    )
    # Whole rules of the model need every Bessel zero, which the mpmath
    # stand-in gives at some 4 ms each: the sums are checked to n = 10^4.
    print("\nSum of the rule's weights over the mass 2^(a+b+1) B(a+1, b+1), minus 1:")
    for n in (1000, 10**4):
        for a, b in LARGE_N_PARAMETERS:
            print(f"  n = {n}, ({a}, {b}): {mass_check(n, a, b):.2e}")


def parameters(jobs):
    worst, per_case = run(LARGE_PARAMETERS, jobs)
    print(worst.table("Large parameters, (n, alpha, beta) in " + str(LARGE_PARAMETERS)))
    for task, result in sorted(per_case.items()):
        for region, (t, w, lw, *_) in result.by_region.items():
            print(f"  {task}: {region}: angle {t:.2f}, weight {w:.2f}, log weight {lw:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=["rules", "nodes", "parameters"])
    parser.add_argument("--max-n", type=int, default=1000)
    parser.add_argument("--every", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--library", action="store_true", help="measure the C++ family, not the model")
    args = parser.parse_args()
    if args.library:
        os.environ[LIBRARY] = "1"
    if args.what == "rules":
        rules(args.max_n, args.every, args.jobs)
    elif args.what == "nodes":
        nodes(args.jobs)
    else:
        parameters(args.jobs)


if __name__ == "__main__":
    main()
