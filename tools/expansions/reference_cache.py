"""The high-precision reference rules as doubles, kept on disk between runs.

quadgen.reference costs about 3 n^2 us per rule, so the measurements keep
the nearest doubles of x, w and log w in ~/.cache/quorix/expansions (or
$QUORIX_EXPANSIONS_CACHE), one .npz per rule. Run as a script to fill the
cache in the background:

    tools/dev python3 tools/expansions/reference_cache.py hermite 1 200 1
"""

import os
import pathlib
import sys

import numpy as np

TOOLS = pathlib.Path(__file__).resolve().parents[1]
if str(TOOLS) not in sys.path:
    sys.path.insert(0, str(TOOLS))

from quadgen import reference  # noqa: E402

CACHE = pathlib.Path(
    os.environ.get("QUORIX_EXPANSIONS_CACHE", pathlib.Path.home() / ".cache/quorix/expansions")
)


def _cached(family, n, alpha):
    name = f"{family}-{n}" + (f"-{alpha!r}" if family == "laguerre" else "") + ".npz"
    path = CACHE / name
    if path.exists():
        data = np.load(path)
        if "x_residual" in data.files:
            return data
    exact = reference.hermite(n) if family == "hermite" else reference.laguerre(n, alpha)
    x, log_w = (np.array(exact.doubles(field)) for field in ("x", "log_w"))
    # The exact node minus its double, for errors measured at the computed node.
    x_residual = np.array([float(e - float(d)) for e, d in zip(exact.x, x, strict=True)])
    # Weights beyond the double range (Laguerre, large alpha) become inf or 0.
    w = np.array([float(value) for value in exact.w])
    CACHE.mkdir(parents=True, exist_ok=True)
    np.savez(path, x=x, w=w, log_w=log_w, x_residual=x_residual)
    return np.load(path)


def rule(family, n, alpha=0.0):
    """(x, w, log_w) of the reference rule, nodes ascending, as float64 arrays."""
    data = _cached(family, n, alpha)
    return data["x"], data["w"], data["log_w"]


def node_residuals(family, n, alpha=0.0):
    """The exact nodes minus their nearest doubles."""
    return _cached(family, n, alpha)["x_residual"]


if __name__ == "__main__":
    family, first, last, step = sys.argv[1], *map(int, sys.argv[2:5])
    alphas = [float(a) for a in sys.argv[5:]] or [0.0]
    for n in range(first, last + 1, step):
        for alpha in alphas:
            rule(family, n, alpha)
