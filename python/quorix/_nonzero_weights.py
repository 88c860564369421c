"""Which weights of a rule are plain doubles, without making the rule's arrays.

The weights of the Hermite and Laguerre rules, and of Jacobi rules with
large parameters, leave the double range at the outer nodes: the plain
weights there are 0 (or, where the exact values exceed the largest double,
+inf). The elements whose plain weights are nonzero and finite are
contiguous, and the library finds their bounds without handing out the
rule (family_weight_range, docs/families.md, says how and at what cost),
so that a caller can compute and integrate with the rule of those elements
alone, all the others contributing nothing representable.
"""

from typing import SupportsIndex

from . import _ext
from ._errors import unknown_family
from ._orders import slice_order
from ._parameters import real_number


def nonzero_weights(family: str, n: SupportsIndex, alpha: float = 0.0, beta: float = 0.0) -> slice:
    """The elements of the n-point rule of `family` whose plain weights are
    nonzero and finite, as a slice of the rule's arrays (nodes ascending).

    family is "jacobi" (parameters alpha, beta as in gauss_jacobi; a
    Gegenbauer rule is Jacobi's with alpha = beta = lambda - 1/2),
    "hermite" (none), "laguerre" (alpha), or one of the families of the
    library without parameters ("legendre", ...), whose weights are all
    nonzero. For x, w = gauss_hermite(n), x[s], w[s] with s =
    nonzero_weights("hermite", n) is the rule of the nonzero weights, and
    s.stop - s.start their count; no array of the rule is made.

    ValueError for an unknown family, n below 1 or beyond 2**53 - 1, or
    parameters the family does not take; TypeError for a non-integer n or a
    parameter that is not a real number.
    """
    if family not in _ext.FAMILIES:
        raise unknown_family(family, sorted(_ext.FAMILIES))
    m = slice_order(n, least=1)
    first, count = _ext.family_weight_range(
        _ext.FAMILIES[family], m, real_number(alpha, "alpha"), real_number(beta, "beta")
    )
    return slice(first, first + count)
