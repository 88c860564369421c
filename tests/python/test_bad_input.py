"""Every argument of every function and constructor against values of the
wrong kind, sign or size.

Each row names the argument, the value given and the outcome: the exception
(with its message where the module defines it), or ``Same(v)``: the call
behaves exactly as the same call with the plain Python value ``v`` (bit for
bit). Integers are what Python accepts as an index: ``bool``, NumPy integers
and objects with ``__index__``; a number that is only convertible with
``int()`` (``np.float32``, ``Fraction``, ``Decimal``) is refused rather than
truncated. Floats are pybind11's: anything with ``__float__`` or
``__index__``.

Where an argument does not convert, the library must not be called. The
values are chosen so that a call would show: an order the library would
refuse with ValueError, a rule large enough that building it would raise
the process's peak memory by a gigabyte.
"""

import fractions
from decimal import Decimal

import numpy as np
import pytest

import _quorix as q
from instrumentation import peak_resident_bytes, uninstrumented_only


class Index:
    """An integer-like object that is not an int."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


# How each argument is put into a call: the value given goes into that
# argument, the others hold valid values. The *args rows take a whole
# argument tuple, for calls with too many or too few arguments.
CALLS = {
    "GLPair n": lambda v: q.GLPair(v, 1),
    "GLPair k": lambda v: q.GLPair(7, v),
    "GLPair *args": lambda v: q.GLPair(*v),
    "GLPair **kwargs": lambda v: q.GLPair(**v),
    "QuadPair theta": lambda v: q.QuadPair(v, 0.25),
    "QuadPair weight": lambda v: q.QuadPair(0.5, v),
    "QuadPair *args": lambda v: q.QuadPair(*v),
    "QuadPair **kwargs": lambda v: q.QuadPair(**v),
    "roots_legendre n": lambda v: q.roots_legendre(v),
    "roots_legendre *args": lambda v: q.roots_legendre(*v),
    "roots_legendre_brute n": lambda v: q.roots_legendre_brute(v),
    "roots_legendre_brute *args": lambda v: q.roots_legendre_brute(*v),
}


class Same:
    def __init__(self, value):
        self.value = value

    def __repr__(self):
        return f"Same({self.value!r})"


class Raises:
    def __init__(self, exception, match=None):
        self.exception = exception
        self.match = match

    def __repr__(self):
        return f"Raises({self.exception.__name__}, {self.match!r})"


# The order 2**26 as a rule would take 2 * 8 * 2**26 bytes, 1 GiB.
BIG = 2**26
NOT_AN_INT = Raises(TypeError)
VECTOR = Raises(ValueError, "^vector$")

ROWS = [
    # GLPair n: unsigned 64 bits. Converted values reach the library, which
    # refuses orders beyond 2**53 - 1 (ValueError naming the arguments).
    ("GLPair n", 5.0, NOT_AN_INT),
    ("GLPair n", -1, NOT_AN_INT),  # as an unsigned 2**64 - 1: ValueError
    ("GLPair n", 2**63, Raises(ValueError, r"n = 9223372036854775808\b.*k = 1\b")),
    ("GLPair n", 2**64, NOT_AN_INT),  # wrapped to 0: ValueError
    ("GLPair n", True, Same(1)),
    ("GLPair n", np.int64(5), Same(5)),
    ("GLPair n", np.uint64(5), Same(5)),
    ("GLPair n", np.uint64(2**64 - 1), Raises(ValueError, "18446744073709551615")),
    ("GLPair n", np.float64(5.0), NOT_AN_INT),
    ("GLPair n", Index(5), Same(5)),
    ("GLPair n", Index(-1), NOT_AN_INT),
    ("GLPair n", "5", NOT_AN_INT),
    ("GLPair n", None, NOT_AN_INT),
    ("GLPair n", np.float32(5.5), NOT_AN_INT),
    ("GLPair n", fractions.Fraction(11, 2), NOT_AN_INT),
    ("GLPair n", np.uint64(1000), Same(1000)),
    # GLPair k
    ("GLPair k", 2.0, NOT_AN_INT),
    ("GLPair k", -1, NOT_AN_INT),
    ("GLPair k", 2**63, Raises(ValueError, r"n = 7\b.*k = 9223372036854775808\b")),
    ("GLPair k", 2**64, NOT_AN_INT),
    ("GLPair k", True, Same(1)),
    ("GLPair k", False, Raises(ValueError, r"n = 7\b.*k = 0\b")),
    ("GLPair k", np.int64(2), Same(2)),
    ("GLPair k", np.uint64(2), Same(2)),
    ("GLPair k", np.float64(2.0), NOT_AN_INT),
    ("GLPair k", np.int16(7), Same(7)),
    ("GLPair k", Index(2), Same(2)),
    ("GLPair k", "2", NOT_AN_INT),
    ("GLPair k", None, NOT_AN_INT),
    ("GLPair *args", (), NOT_AN_INT),
    ("GLPair *args", (7,), NOT_AN_INT),
    ("GLPair *args", (7, 2, 1), NOT_AN_INT),
    # Both arguments convert, and the library refuses the pair.
    ("GLPair *args", (0, 1), Raises(ValueError, r"n = 0\b.*k = 1\b")),
    ("GLPair *args", (5, 0), Raises(ValueError, r"n = 5\b.*k = 0\b")),
    ("GLPair *args", (5, 6), Raises(ValueError, r"n = 5\b.*k = 6\b")),
    ("GLPair *args", (2**53, 1), Raises(ValueError, r"n = 9007199254740992\b.*k = 1\b")),
    (
        "GLPair *args",
        (2**64 - 1, 2**64 - 1),
        Raises(ValueError, r"n = 18446744073709551615\b.*k = 18446744073709551615\b"),
    ),
    ("GLPair **kwargs", {"k": 2, "n": 7}, Same({"n": 7, "k": 2})),
    ("GLPair **kwargs", {"n": 7, "j": 2}, NOT_AN_INT),
    ("GLPair **kwargs", {"n": 7, "k": 2, "m": 1}, NOT_AN_INT),
    # QuadPair theta and weight: doubles, stored as given.
    ("QuadPair theta", 0.5, Same(0.5)),
    ("QuadPair theta", -1, Same(-1.0)),
    ("QuadPair theta", 2**63, Same(9.223372036854775808e18)),
    ("QuadPair theta", 2**64, Same(1.8446744073709551616e19)),
    ("QuadPair theta", 2**1024, NOT_AN_INT),  # too large for a double
    ("QuadPair theta", True, Same(1.0)),
    ("QuadPair theta", np.int64(5), Same(5.0)),
    ("QuadPair theta", np.uint64(5), Same(5.0)),
    ("QuadPair theta", np.float64(0.5), Same(0.5)),
    ("QuadPair theta", Index(5), Same(5.0)),
    ("QuadPair theta", "0.5", NOT_AN_INT),
    ("QuadPair theta", None, NOT_AN_INT),
    ("QuadPair weight", 0.5, Same(0.5)),
    ("QuadPair weight", -1, Same(-1.0)),
    ("QuadPair weight", 2**63, Same(9.223372036854775808e18)),
    ("QuadPair weight", 2**64, Same(1.8446744073709551616e19)),
    ("QuadPair weight", True, Same(1.0)),
    ("QuadPair weight", np.int64(5), Same(5.0)),
    ("QuadPair weight", np.uint64(5), Same(5.0)),
    ("QuadPair weight", np.float64(0.5), Same(0.5)),
    ("QuadPair weight", Index(5), Same(5.0)),
    ("QuadPair weight", "0.5", NOT_AN_INT),
    ("QuadPair weight", None, NOT_AN_INT),
    ("QuadPair *args", (0.5,), NOT_AN_INT),
    ("QuadPair *args", (0.5, 0.25, 1.0), NOT_AN_INT),
    ("QuadPair **kwargs", {"theta": 0.5}, NOT_AN_INT),
    ("QuadPair **kwargs", {"theta": 0.5, "weight": 0.25, "x": 1.0}, NOT_AN_INT),
    # roots_legendre n: unsigned 64 bits, then the limits of a vector.
    ("roots_legendre n", float(BIG), NOT_AN_INT),
    ("roots_legendre n", -1, NOT_AN_INT),  # as an unsigned 2**64 - 1: ValueError
    ("roots_legendre n", 2**63, VECTOR),
    ("roots_legendre n", 2**64, NOT_AN_INT),
    ("roots_legendre n", True, Same(1)),
    ("roots_legendre n", False, Same(0)),
    ("roots_legendre n", np.int64(5), Same(5)),
    ("roots_legendre n", np.uint64(5), Same(5)),
    ("roots_legendre n", np.uint8(3), Same(3)),
    ("roots_legendre n", np.float64(BIG), NOT_AN_INT),
    ("roots_legendre n", Index(5), Same(5)),
    ("roots_legendre n", str(BIG), NOT_AN_INT),
    ("roots_legendre n", None, NOT_AN_INT),
    ("roots_legendre n", Decimal("2.5"), NOT_AN_INT),
    ("roots_legendre n", 2**61, VECTOR),
    ("roots_legendre n", 2**64 - 1, VECTOR),
    ("roots_legendre n", 2**61 - 1, Raises(MemoryError)),
    ("roots_legendre n", 2**60, Raises(MemoryError)),
    ("roots_legendre n", 2**53, Raises(MemoryError)),
    # 2**53 bytes a vector: asked of the allocator, which refuses it.
    pytest.param("roots_legendre n", 2**50, Raises(MemoryError), marks=uninstrumented_only),
    ("roots_legendre *args", (), NOT_AN_INT),
    ("roots_legendre *args", (5, 5), NOT_AN_INT),
    # roots_legendre_brute n: signed 32 bits; negative orders are a length
    # error of the buffers.
    ("roots_legendre_brute n", 5.0, NOT_AN_INT),
    ("roots_legendre_brute n", -1.0, NOT_AN_INT),  # as -1: ValueError
    ("roots_legendre_brute n", -1, VECTOR),
    ("roots_legendre_brute n", -(2**31), VECTOR),
    ("roots_legendre_brute n", -(2**31) - 1, NOT_AN_INT),
    ("roots_legendre_brute n", 2**31, NOT_AN_INT),
    ("roots_legendre_brute n", 2**63, NOT_AN_INT),
    ("roots_legendre_brute n", 2**64, NOT_AN_INT),
    ("roots_legendre_brute n", True, Same(1)),
    ("roots_legendre_brute n", False, Same(0)),
    ("roots_legendre_brute n", np.int64(5), Same(5)),
    ("roots_legendre_brute n", np.int64(-1), VECTOR),
    ("roots_legendre_brute n", np.uint64(5), Same(5)),
    ("roots_legendre_brute n", np.uint8(3), Same(3)),
    ("roots_legendre_brute n", np.float64(5.0), NOT_AN_INT),
    ("roots_legendre_brute n", Index(5), Same(5)),
    ("roots_legendre_brute n", "5", NOT_AN_INT),
    ("roots_legendre_brute n", None, NOT_AN_INT),
    ("roots_legendre_brute *args", (), NOT_AN_INT),
    ("roots_legendre_brute *args", (5, 5), NOT_AN_INT),
]


def row_id(row):
    values = row.values if hasattr(row, "values") else row
    argument, given = values[0], values[1]
    return f"{argument}={type(given).__name__}:{given!r}"[:80]


def fingerprint(result):
    """Everything observable about a result, floats by their bits."""
    if isinstance(result, q.QuadPair):
        return ("QuadPair", float(result.theta).hex(), float(result.weight).hex())
    if isinstance(result, tuple):
        return tuple((type(a).__name__, a.dtype.str, a.shape, a.tobytes()) for a in result)
    return (type(result).__name__, result)


@pytest.mark.parametrize("argument, given, expected", ROWS, ids=[row_id(r) for r in ROWS])
def test_argument(argument, given, expected):
    call = CALLS[argument]
    if isinstance(expected, Same):
        assert fingerprint(call(given)) == fingerprint(call(expected.value))
        return

    peak_before = peak_resident_bytes()
    with pytest.raises(expected.exception, match=expected.match) as raised:
        call(given)
    # Exactly the expected type: a ValueError from the library where a
    # TypeError was due means the argument was converted and passed on.
    assert type(raised.value) is expected.exception
    if expected.exception is TypeError and argument.startswith("roots_legendre"):
        # Nothing was built: a rule of order BIG would have raised the peak
        # resident memory by a gigabyte.
        assert peak_resident_bytes() - peak_before < 256 * 2**20
