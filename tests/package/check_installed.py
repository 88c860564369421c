#!/usr/bin/env python3
"""Check an installed Quorix: run with the interpreter of the environment it
is installed in, from a directory that has nothing of Quorix in it.

The package quorix must be imported from that environment's site-packages
(not from a checkout or a build tree), __version__ must be the
distribution's version, and every function of the package must compute.
Under CPython 3.14 the module _quorix must be installed there too, with its
stubs, and its rules compute; under any other interpreter it must be
absent, and the package works without it.
"""

import importlib
import importlib.util
import sys
import sysconfig
from importlib.metadata import version
from pathlib import Path

import numpy as np

import quorix

# The interpreter _quorix is made for.
MODULE_PYTHON = (3, 14)
# Node 1 of the 101-point rule: theta and weight.
PAIR = (0.02369276681165102, 0.0007202317064018636)


def check_module(site):
    """_quorix installed beside the package; its rule, returned."""
    import _quorix

    where = Path(_quorix.__file__).resolve()
    assert where.parent == site, f"_quorix imported from {where}, not from {site}"
    assert (site / "_quorix-stubs" / "__init__.pyi").is_file(), "stubs not installed"
    x, w = _quorix.roots_legendre(1000)
    pair = _quorix.GLPair(101, 1)
    assert (pair.theta, pair.weight) == PAIR
    xb, _ = _quorix.roots_legendre_brute(1000)
    assert np.max(np.abs(x - xb)) < 1e-14
    return x, w


def main():
    site = Path(sysconfig.get_paths()["platlib"]).resolve()
    package = Path(quorix.__file__).resolve().parent
    assert package == site / "quorix", f"quorix imported from {quorix.__file__}"
    assert quorix.__version__ == version("quorix"), (quorix.__version__, version("quorix"))
    # The package's own rule: _quorix's bits where it exists.
    x, w = quorix._ext.roots_legendre(1000)
    assert x.dtype == np.float64 and x.shape == w.shape == (1000,)
    assert np.all(np.diff(x) > 0) and abs(w.sum() - 2) < 1e-13
    if sys.version_info[:2] == MODULE_PYTHON:
        module_x, module_w = check_module(site)
        assert (module_x.tobytes(), module_w.tobytes()) == (x.tobytes(), w.tobytes())
    else:
        assert importlib.util.find_spec("_quorix") is None, "_quorix installed for another interpreter"
    # Each function of the package computes from the installed compiled parts.
    assert quorix.roots_legendre(1000, correctly_rounded=False)[0].tobytes() == x.tobytes()
    t, v = quorix.gauss_legendre(50, 0.0, 2.0)
    assert abs(v.sum() - 2) < 1e-14 and 0 < t[0] < 1e-2
    assert quorix.legendre_angles(101, correctly_rounded=False)[0][-1] == PAIR[0]
    theta, weight = quorix.gl_pair(101, [1, 2])
    assert (theta[0], weight[0]) == PAIR
    node = quorix.LobattoPair(5, 3)
    assert isinstance(node, quorix.QuadPair) and abs(node.weight - 32 / 45) < 1e-15
    assert abs(quorix.fixed_quad(np.exp, 0.0, 1.0, n=10)[0] - np.expm1(1.0)) < 1e-15
    assert abs(quorix.roots_sh_legendre(5, mu=True)[1].sum() - 1) < 1e-15
    assert np.max(np.abs(quorix.barycentric_weights(7))) == 1.0
    assert quorix.rule_slice(1000, 998, None, correctly_rounded=False)[1].tobytes() == w[998:].tobytes()
    assert abs(quorix.integrate(np.exp, 0.0, 1.0, 3000, chunk=1000) - np.expm1(1.0)) < 1e-15
    try:
        dask_rules = importlib.import_module("quorix.dask")
    except ImportError:
        pass  # the dask extra is optional
    else:
        fast = dask_rules.roots_legendre(1000, chunks=300, correctly_rounded=False)
        assert fast[1].compute().tobytes() == w.tobytes()
    print(f"quorix {version('quorix')} for Python {sys.version.split()[0]}: {package}")


if __name__ == "__main__":
    main()
