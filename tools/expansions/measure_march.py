"""The drift of the library's march along the Jacobi equation: the error of
each node of whole rules against tools/quadgen's reference, by its distance
from the restart its march began at.

    python3 -m expansions.measure_march [--bucket B] [--segment L] N,ALPHA,BETA ...

(from tools/, through tools/dev, the extension on PYTHONPATH). Each end's
zeros 1, 1 + L, 1 + 2L, ... (L the library's segment, recurrence_region.MARCH_SEGMENT) come from the
recurrence and the others from the march begun at the restart before them;
node k of an end is k - 1 - ((k - 1) // L) L zeros from its restart. Per end
the worst angle (ulp of the exact theta), weight (ulp of the exact weight,
where it is a normal double) and log weight (ulp of max(1, |log w|)) of each
bucket of B distances are printed. The reference costs about 3 n^2 us a rule
(220 s for n = 8000).
"""

import argparse
import sys

import numpy as np

from quadgen import reference
from quadgen.rounding import error_in_ulps

from . import jacobi_model, recurrence_region
from .measure_jacobi import log_weight_error


def errors(n, a, b):
    """Angle, weight and log weight errors of each element (x ascending)."""
    from quorix import _ext

    family = _ext.FAMILIES["jacobi"]
    theta, w = _ext.family_angles(family, n, a, b)
    _, log_w = _ext.family_angles(family, n, a, b, log_weights=True)
    exact = reference.jacobi(n, a, b, jobs=1)
    angle = np.array([abs(error_in_ulps(t, e)) for t, e in zip(theta, exact.theta, strict=True)])
    weight = np.array(
        [
            abs(error_in_ulps(v, e)) if np.isfinite(v) and v > 0 else 0.0
            for v, e in zip(w, exact.w, strict=True)
        ]
    )
    log_weight = np.array([abs(log_weight_error(v, e)) for v, e in zip(log_w, exact.log_w, strict=True)])
    return angle, weight, log_weight


def ends(n, a, b):
    """(end, node index of that end) of each element: element i is node
    n - i from +1, computed from +1 up to the split, else node i + 1 from -1."""
    split = jacobi_model.split_index(n, a, b)
    return [("+1", n - i) if n - i <= split else ("-1", i + 1) for i in range(n)]


def report(n, a, b, bucket, segment):
    angle, weight, log_weight = errors(n, a, b)
    rows = {}
    for i, (end, k) in enumerate(ends(n, a, b)):
        distance = (k - 1) % segment
        row = rows.setdefault((end, distance // bucket), [0.0, 0.0, 0.0])
        row[0] = max(row[0], angle[i])
        row[1] = max(row[1], weight[i])
        row[2] = max(row[2], log_weight[i])
    print(f"n = {n}, (alpha, beta) = ({a}, {b})")
    for (end, b_index), (t, v, lv) in sorted(rows.items()):
        lo, hi = b_index * bucket, (b_index + 1) * bucket - 1
        print(
            f"  from {end}, {lo:5d}-{hi:5d} zeros past the restart: angle {t:.2f}, weight {v:.2f}, log weight {lv:.2f}"
        )
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("rules", nargs="+", help="N,ALPHA,BETA")
    parser.add_argument("--bucket", type=int, default=500)
    parser.add_argument("--segment", type=int, default=recurrence_region.MARCH_SEGMENT)
    args = parser.parse_args()
    for rule in args.rules:
        n, a, b = rule.split(",")
        report(int(n), float(a), float(b), args.bucket, args.segment)


if __name__ == "__main__":
    main()
