"""The Hermite model against the high-precision reference, worst case per region.

    tools/dev python3 tools/expansions/measure_hermite.py            # every n to 1000, samples to 3000
    tools/dev python3 tools/expansions/measure_hermite.py --large    # sums and interlacing to 10^6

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


def orders():
    return list(range(1, 1001)) + [1500, 2000, 2500, 3000]


def errors(n, steps=hermite.NEWTON):
    """Per zero above 0 (ascending): region, node, weight and log weight errors."""
    x, w, log_w = (a[n // 2 + n % 2 :] for a in reference_cache.rule("hermite", n))
    xm, wm, log_wm = (a[n // 2 + n % 2 :] for a in hermite.gauss_hermite(n, steps))
    node = np.abs(xm - x) / np.spacing(x)
    normal = w >= TINY
    weight = np.where(normal, np.abs(wm - w) / np.spacing(np.where(normal, w, 1.0)), 0.0)
    log = np.abs(log_wm - log_w) / np.spacing(np.maximum(1.0, np.abs(log_w)))
    return hermite.regions(n), np.stack([node, weight, log])


def accuracy(steps):
    worst = np.zeros((len(hermite.REGIONS), 3))
    where = [[None] * 3 for _ in hermite.REGIONS]
    for n in orders():
        region, table = errors(n, steps)
        for r in range(len(hermite.REGIONS)):
            mine = table[:, region == r]
            if mine.size:
                for j in range(3):
                    if mine[j].max() > worst[r, j]:
                        worst[r, j], where[r][j] = mine[j].max(), n
    print(f"Newton steps in the bulk: {steps}; every order 1..1000, 1500..3000 step 500")
    print(f"{'region':24} {'nodes':>12} {'w':>14} {'log w':>12}   (worst ulps, at n)")
    for r, name in enumerate(hermite.REGIONS):
        cells = [f"{worst[r, j]:6.0f} ({where[r][j]})" for j in range(3)]
        print(f"{name:24} {cells[0]:>12} {cells[1]:>14} {cells[2]:>12}")


def large():
    print(
        f"{'n':>8} {'|sum w / sqrt(pi) - 1|':>24} {'interlaced with n-1':>20} {'finite':>7} {'nonzero w':>10} {'seconds':>8}"
    )
    for n in [3001, 10**4, 10**5 + 1, 10**6]:
        start = time.perf_counter()
        x, w, log_w = hermite.gauss_hermite(n)
        seconds = time.perf_counter() - start
        below, _, _ = hermite.gauss_hermite(n - 1)
        interlaced = bool(np.all(x[:-1] < below) and np.all(below < x[1:]))
        finite = bool(np.all(np.isfinite(x)) and np.all(np.isfinite(w)) and np.all(np.isfinite(log_w)))
        total = math.fsum(w) / math.sqrt(math.pi) - 1.0
        count = hermite.nonzero_weights(n)
        assert count == np.count_nonzero(w), (count, np.count_nonzero(w))
        print(f"{n:8} {abs(total):24.2e} {interlaced!s:>20} {finite!s:>7} {count:10} {seconds:8.2f}")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--steps", type=int, default=hermite.NEWTON)
    args = parser.parse_args()
    large() if args.large else accuracy(args.steps)
