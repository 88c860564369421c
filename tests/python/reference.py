"""High-precision Gauss rules of the classical families, for the tests.

The one home of the reference is tools/quadgen (reference.py there says how
the rules are made and what they cost); this module makes it importable
from the tests:

    import reference
    rule = reference.jacobi(n, alpha, beta)   # rule.x, rule.theta, rule.w, rule.log_w
    rule = reference.hermite(n, probabilists=True)
    rule = reference.laguerre(n, alpha)

Each field is a list of mpmath numbers, nodes ascending; rule.doubles(field)
gives their nearest doubles, error_in_ulps(computed, exact) the error of a
double in ulps of the exact value; gauss and recurrence are the engine and
the recurrences beneath, rounding the generators' rounding to doubles.
"""

import pathlib
import sys

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"
if str(TOOLS) not in sys.path:
    sys.path.insert(0, str(TOOLS))

from quadgen import gauss, recurrence, rounding  # noqa: E402
from quadgen.errors import GeneratorError  # noqa: E402
from quadgen.reference import Rule, gegenbauer, hermite, jacobi, laguerre, legendre  # noqa: E402
from quadgen.rounding import error_in_ulps, exact_fraction  # noqa: E402

__all__ = [
    "GeneratorError",
    "Rule",
    "error_in_ulps",
    "exact_fraction",
    "gauss",
    "gegenbauer",
    "hermite",
    "jacobi",
    "laguerre",
    "legendre",
    "recurrence",
    "rounding",
]
