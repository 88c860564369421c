"""_quorix, the low-level module, where this interpreter has it.

_quorix is made for CPython 3.14 alone; under any other CPython the build
makes the package quorix only, and the tests of _quorix itself skip. The
package's own tests take their references from quorix._ext, which needs no
_quorix (and which a test here holds bit for bit to _quorix where both are).
"""

import numpy as np
import pytest

import quorix
from quorix import _ext

REASON = "_quorix is made for CPython 3.14 only: this interpreter has the package quorix alone"

try:
    import _quorix
except ModuleNotFoundError:
    _quorix = None

needs_quorix = pytest.mark.skipif(_quorix is None, reason=REASON)


def require_quorix():
    """_quorix, for a test module that tests it and nothing else: the whole
    module skips where the interpreter has none."""
    return pytest.importorskip("_quorix", reason=REASON)


def roots_legendre(n):
    """The fast rule as _quorix.roots_legendre gives it: that function where
    the interpreter has it, else quorix._ext.roots_legendre (the same bits:
    test_package_rules)."""
    return (_ext.roots_legendre if _quorix is None else _quorix.roots_legendre)(n)


def gl_pair(n, k):
    """Node k of the n-point rule as _quorix.GLPair gives it; elsewhere the
    pair of the rule's element n - k, from a slice of one element (the same
    bits: test_slices), as a quorix.QuadPair."""
    if _quorix is not None:
        return _quorix.GLPair(n, k)
    theta, w = np.empty(1), np.empty(1)
    _ext.legendre_angles_into(n, n - k, theta, w)
    return quorix.QuadPair(theta[0], w[0])
