"""What is refused where: _quorix and quorix in sub-interpreters.

Both extension modules declare that they do not support sub-interpreters
(their Py_mod_multiple_interpreters slot). CPython consults that slot only
in an interpreter that checks its extensions, which every interpreter with
a GIL of its own does (concurrent.interpreters, _interpreters' "isolated"
configuration): there the import is refused. A legacy sub-interpreter,
which shares the main interpreter's GIL and checks nothing (Py_NewInterpreter,
the "legacy" configuration, what mod_wsgi and the like make), imports and
runs both, as far as NumPy lets it: NumPy loads in one interpreter of a
process only. docs/hardening.md says the same.

Each case runs in a fresh process, as NumPy's one load per process (and
the main interpreter's imports) would otherwise carry from one case to the
next.
"""

import json
import subprocess
import sys

import pytest

from low_level import needs_quorix

pytest.importorskip("_interpreters")
# Every case imports _quorix, in the sub-interpreter or beside the package.
pytestmark = needs_quorix

# argv: the configuration ("isolated" or "legacy"), whether the interpreter
# checks its extensions ("default" for what the configuration says), the
# statements the main interpreter runs first, the code for the
# sub-interpreter. Prints what the sub-interpreter printed, then a line of
# JSON: the exception that ended its code, or null.
CHILD = """
import _interpreters, json, sys, warnings
kind, check, first, code = sys.argv[1:]
exec(first)
config = _interpreters.new_config(kind)
if check != "default":
    config.check_multi_interp_extensions = check == "on"
interpreter = _interpreters.create(config)
prologue = "import sys, warnings\\nwarnings.simplefilter('ignore')\\nsys.path[:] = " + repr(sys.path) + "\\n"
failure = _interpreters.exec(interpreter, prologue + code)
_interpreters.destroy(interpreter)
print(json.dumps(failure and [failure.type.__name__, failure.msg]))
"""

RULE = "import _quorix; print(_quorix.GLPair(5, 3).weight, _quorix.roots_legendre(5)[1][2])"
PACKAGE = "import quorix; print(quorix.gl_pair(5, 3)[1], quorix.gauss_lobatto(3)[1][1])"
PAIR = "import _quorix; print(_quorix.GLPair(5, 3).weight)"
REFUSED = "module {} does not support loading in subinterpreters"
NUMPY_ONCE = "cannot load module more than once per process"


@pytest.mark.timeout(120)
@pytest.mark.parametrize(
    "kind, check, first, code, printed, failure",
    [
        # A GIL of its own: refused by the interpreter, from the module's slot.
        ("isolated", "default", "", RULE, "", ["ImportError", REFUSED.format("_quorix")]),
        ("isolated", "default", "", PACKAGE, "", ["ImportError", REFUSED.format("quorix._ext")]),
        # The shared GIL: imported and run.
        ("legacy", "default", "", RULE, "0.5688888888888889 0.5688888888888889", None),
        ("legacy", "default", "", PACKAGE, "0.5688888888888889 1.3333333333333333", None),
        ("legacy", "default", "import _quorix, quorix", PAIR, "0.5688888888888889", None),
        # ... but NumPy, once loaded in the main interpreter, refuses a second
        # load: whatever needs it fails there, a single node does not.
        ("legacy", "default", "import numpy", RULE, "", ["ImportError", NUMPY_ONCE]),
        ("legacy", "default", "import quorix", PACKAGE, "", ["ImportError", "initialization failed"]),
        ("legacy", "default", "import numpy", PAIR, "0.5688888888888889", None),
        # The refusal is the check, not the GIL: a legacy interpreter that
        # checks its extensions refuses too.
        ("legacy", "on", "", PAIR, "", ["ImportError", REFUSED.format("_quorix")]),
    ],
    ids=[
        "own-gil-_quorix",
        "own-gil-quorix",
        "legacy-_quorix",
        "legacy-quorix",
        "legacy-after-main-imported-both",
        "legacy-_quorix-rule-after-numpy",
        "legacy-quorix-after-quorix",
        "legacy-GLPair-after-numpy",
        "legacy-checking-extensions",
    ],
)
def test_what_is_refused_where(kind, check, first, code, printed, failure):
    done = subprocess.run(
        [sys.executable, "-c", CHILD, kind, check, first, code],
        capture_output=True,
        text=True,
        timeout=100,
        check=True,
    )
    *lines, result = done.stdout.splitlines()
    assert json.loads(result) == failure
    assert " ".join(lines) == printed
