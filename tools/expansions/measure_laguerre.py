"""The C++ generalised Gauss-Laguerre rule (quorix._ext) against the
high-precision reference, worst error per region of the method, over the
orders and alphas given (default: every n <= 100 and n = 150, 200, ..., 1000
for alpha in -0.9, -0.5, 0, 0.5, 3, 30, 100, 1000).

Regions: whole (n <= 62, marched from the origin), low and high (the 30
zeros at each end, marched), bulk (the phase expansion). Nodes in ulps of
the exact node; plain weights in ulps of the exact weight at the exact node
where it is normal, log weights in ulps of max(1, |log w|) of the exact log
weight: the weights a user integrates with (the method carries each node
in two parts into its weight, docs/dev/hermite-laguerre-method.md).

    PYTHONPATH=build/python tools/dev python3 tools/expansions/measure_laguerre.py

With --large, no reference: for n = 10^4, 10^5, 10^6 the relative error of
the sum of the weights (Gamma(alpha + 1); for alpha >= 170 from the log
weights, to the last place of log Gamma), and whether every log weight is
finite and the nodes ascend.
"""

import argparse
import math
import pathlib
import sys

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import reference_cache  # noqa: E402

from quorix import _ext  # noqa: E402

EDGE = 30
MARCHED_WHOLE = 62
TINY = np.finfo(float).tiny
HUGE = np.finfo(float).max


def regions(n):
    i = np.arange(n)
    if n <= MARCHED_WHOLE:
        return {"whole": i}
    return {"low": i[:EDGE], "high": i[n - EDGE :], "bulk": i[EDGE : n - EDGE]}


def measure(n, alpha):
    x_e, w_e, log_e = reference_cache.rule("laguerre", n, alpha)
    family = _ext.FAMILIES["laguerre"]
    x, log_w = _ext.family_rule(family, n, alpha, log_weights=True)
    _, w = _ext.family_rule(family, n, alpha)
    node = np.abs(x - x_e) / np.spacing(x_e)
    logs = np.abs(log_w - log_e) / np.spacing(np.maximum(1.0, np.abs(log_e)))
    normal = (w_e >= TINY) & (w_e <= HUGE)
    plain = np.where(normal, np.abs(w - w_e) / np.where(normal, w_e, 1.0) / 2.0**-52, 0.0)
    columns = (node, plain, logs)
    return {name: tuple(c[i].max() for c in columns) for name, i in regions(n).items()}


def large(alphas):
    family = _ext.FAMILIES["laguerre"]
    for n in (10**4, 10**5, 10**6):
        for alpha in alphas:
            x, log_w = _ext.family_rule(family, n, alpha, log_weights=True)
            if alpha < 170.0:  # Gamma(alpha + 1) a double: the plain weights' sum
                _, w = _ext.family_rule(family, n, alpha)
                error = abs(math.fsum(w) / math.gamma(alpha + 1.0) - 1.0)
            else:  # in logarithms, to the last place of log Gamma
                top = log_w.max()
                log_sum = top + math.log(math.fsum(np.exp(log_w - top)))
                error = abs(math.expm1(log_sum - math.lgamma(alpha + 1.0)))
            fine = bool(np.isfinite(log_w).all() and (np.diff(x) > 0).all())
            print(f"n = {n:8}  alpha {alpha:7}  |sum/Gamma - 1| {error:.1e}  finite and ascending: {fine}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--orders", type=int, nargs="*", default=[*range(1, 101), *range(150, 1001, 50)])
    parser.add_argument(
        "--alphas", type=float, nargs="*", default=[-0.9, -0.5, 0.0, 0.5, 3.0, 30.0, 100.0, 1000.0]
    )
    parser.add_argument("--large", action="store_true", help="the large-n properties instead")
    args = parser.parse_args()
    if args.large:
        large(args.alphas)
        return
    for alpha in args.alphas:
        worst = {}
        for n in args.orders:
            for name, values in measure(n, alpha).items():
                best = worst.setdefault(name, [(0.0, 0)] * 3)
                worst[name] = [max(b, (v, n)) for b, v in zip(best, values, strict=True)]
        for name, ((node, n1), (plain, n2), (logs, n3)) in worst.items():
            print(
                f"alpha {alpha:7}  {name:5}  nodes {node:4.1f} (n = {n1:4})  w {plain:6.1f} (n = {n2:4})"
                f"  log w {logs:4.1f} (n = {n3:4})"
            )


if __name__ == "__main__":
    main()
