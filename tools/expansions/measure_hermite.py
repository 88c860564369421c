"""The Hermite model against the high-precision reference, worst case per region.

    tools/dev python3 tools/expansions/measure_hermite.py            # every n to 1000, samples to 3000
    tools/dev python3 tools/expansions/measure_hermite.py --large    # sums and interlacing to 10^6 (10^7 with --library)
    PYTHONPATH=build/python tools/dev python3 tools/expansions/measure_hermite.py --library [--every-to 600]
                                                # the library's C++ rule in place of the model

Errors: nodes in ulps of the exact node (0 excluded: it is exact), plain
weights in ulps where the exact weight is a normal double (they carry the
node's error times 2 x^2, up to some 1400 ulps per ulp of the node; the
test compares them with the exact weight function at the computed node,
which needs the exact node, not kept here), and log weights in ulps of
max(1, |log w|). NumPy's exp, log, sin and cos are part of what is measured.
"""

import argparse
import math
import pathlib
import sys
import time

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from expansions import hermite, reference_cache  # noqa: E402

TINY = np.finfo(float).tiny


def orders(every_to=1000):
    """Every order up to every_to, every 50th from there to 1000, and 1500 .. 3000
    step 500 (the reference of one order near 1000 takes seconds)."""
    return list(range(1, every_to + 1)) + list(range(every_to + 50, 1001, 50)) + [1500, 2000, 2500, 3000]


# The library's rule (quorix._ext, built in build/python) and its regions:
# the recurrence up to 62 points, the march over the 30 top zeros.
LIBRARY_RECURRENCE_ORDERS = 62
LIBRARY_EDGE_ZEROS = 30


def library_rule(n):
    from quorix import _ext

    family = _ext.FAMILIES["hermite"]
    x, w = _ext.family_rule(family, n)
    return x, w, _ext.family_rule(family, n, log_weights=True)[1]


def library_regions(n):
    half = n // 2
    m = np.arange(1, half + 1)
    k = half + 1 - m
    if n <= LIBRARY_RECURRENCE_ORDERS:
        return np.zeros(half, dtype=int)
    return np.where(k <= LIBRARY_EDGE_ZEROS, 3, np.where(hermite.centre_side(m, n), 1, 2))


def errors(n, steps=hermite.NEWTON, library=False):
    """Per zero above 0 (ascending): region, node, weight and log weight errors."""
    x, w, log_w = (a[n // 2 + n % 2 :] for a in reference_cache.rule("hermite", n))
    computed = library_rule(n) if library else hermite.gauss_hermite(n, steps)
    xm, wm, log_wm = (a[n // 2 + n % 2 :] for a in computed)
    node = np.abs(xm - x) / np.spacing(x)
    normal = w >= TINY
    weight = np.where(normal, np.abs(wm - w) / np.spacing(np.where(normal, w, 1.0)), 0.0)
    log = np.abs(log_wm - log_w) / np.spacing(np.maximum(1.0, np.abs(log_w)))
    return (library_regions(n) if library else hermite.regions(n)), np.stack([node, weight, log])


def accuracy(steps, library=False, every_to=1000):
    worst = np.zeros((len(hermite.REGIONS), 3))
    where = [[None] * 3 for _ in hermite.REGIONS]
    for n in orders(every_to):
        region, table = errors(n, steps, library)
        for r in range(len(hermite.REGIONS)):
            mine = table[:, region == r]
            if mine.size:
                for j in range(3):
                    if mine[j].max() > worst[r, j]:
                        worst[r, j], where[r][j] = mine[j].max(), n
    what = "the library's rule" if library else f"the model, Newton steps in the bulk: {steps}"
    print(f"{what}; every order 1..{every_to}, every 50th to 1000, 1500..3000 step 500")
    print(f"{'region':24} {'nodes':>12} {'w':>14} {'log w':>12}   (worst ulps, at n)")
    for r, name in enumerate(hermite.REGIONS):
        cells = [f"{worst[r, j]:6.0f} ({where[r][j]})" for j in range(3)]
        print(f"{name:24} {cells[0]:>12} {cells[1]:>14} {cells[2]:>12}")


def large(library=False):
    print(
        f"{'n':>8} {'|sum w / sqrt(pi) - 1|':>24} {'interlaced with n-1':>20} {'finite':>7} {'nonzero w':>10} {'seconds':>8}"
    )
    rule = library_rule if library else hermite.gauss_hermite
    for n in [3001, 10**4, 10**5 + 1, 10**6] + ([10**7] if library else []):
        start = time.perf_counter()
        x, w, log_w = rule(n)
        seconds = time.perf_counter() - start
        below, _, _ = rule(n - 1)
        interlaced = bool(np.all(x[:-1] < below) and np.all(below < x[1:]))
        finite = bool(np.all(np.isfinite(x)) and np.all(np.isfinite(w)) and np.all(np.isfinite(log_w)))
        total = math.fsum(w) / math.sqrt(math.pi) - 1.0
        count = library_weight_count(n) if library else hermite.nonzero_weights(n)
        assert count == np.count_nonzero(w), (count, np.count_nonzero(w))
        print(f"{n:8} {abs(total):24.2e} {interlaced!s:>20} {finite!s:>7} {count:10} {seconds:8.2f}")


def library_weight_count(n):
    from quorix import _ext

    return _ext.family_weight_range(_ext.FAMILIES["hermite"], n)[1]


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--steps", type=int, default=hermite.NEWTON)
    parser.add_argument("--library", action="store_true", help="measure quorix._ext's rule, not the model")
    parser.add_argument(
        "--every-to", type=int, default=1000, help="every order up to this one (default 1000)"
    )
    args = parser.parse_args()
    large(args.library) if args.large else accuracy(args.steps, args.library, args.every_to)
