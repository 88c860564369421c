"""Quorix: Gauss quadrature rules of any order, node by node in constant time.

The package is the public Python face of the library: rules in the shapes
SciPy and NumPy users know, on any interval, in angle form, and node by
node as NumPy ufuncs. It needs no other module: the extension module
``_quorix`` (CPython 3.14 only) stays the low-level interface it has always
been.
"""

# The compiled part first: where it is refused (a sub-interpreter with a GIL
# of its own, docs/hardening.md), the refusal names it, before NumPy, which
# the other modules import, refuses a second load.
from . import _ext  # noqa: F401
from ._chebyshev import (
    roots_chebyc,
    roots_chebys,
    roots_chebyt,
    roots_chebyu,
    roots_sh_chebyt,
    roots_sh_chebyu,
)
from ._distributions import distribution_rule, expect
from ._ext import QuadPair, gl_pair
from ._fixed_quad import fixed_quad
from ._hermite import gauss_hermite, roots_hermite, roots_hermitenorm
from ._integrate import integrate
from ._jacobi import gauss_jacobi, jacobi_angles, roots_gegenbauer, roots_jacobi, roots_sh_jacobi
from ._laguerre import gauss_laguerre, roots_genlaguerre, roots_laguerre
from ._legendre import (
    GLPair,
    barycentric_weights,
    gauss_legendre,
    legendre_angles,
    roots_legendre,
    roots_sh_legendre,
)
from ._lobatto import LobattoPair, gauss_lobatto
from ._nonzero_weights import nonzero_weights
from ._radau import RadauPair, gauss_radau
from ._slices import rule_slice
from ._version import __version__

__all__ = [
    "GLPair",
    "LobattoPair",
    "QuadPair",
    "RadauPair",
    "__version__",
    "barycentric_weights",
    "distribution_rule",
    "expect",
    "fixed_quad",
    "gauss_hermite",
    "gauss_jacobi",
    "gauss_laguerre",
    "gauss_legendre",
    "gauss_lobatto",
    "gauss_radau",
    "gl_pair",
    "integrate",
    "jacobi_angles",
    "legendre_angles",
    "nonzero_weights",
    "roots_chebyc",
    "roots_chebys",
    "roots_chebyt",
    "roots_chebyu",
    "roots_gegenbauer",
    "roots_genlaguerre",
    "roots_hermite",
    "roots_hermitenorm",
    "roots_jacobi",
    "roots_laguerre",
    "roots_legendre",
    "roots_sh_chebyt",
    "roots_sh_chebyu",
    "roots_sh_jacobi",
    "roots_sh_legendre",
    "rule_slice",
]
