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
the process's peak memory by a gigabyte. A refused call writes nothing into
the arrays it was given.
"""

import fractions
from decimal import Decimal

import numpy as np
import pytest

import quorix
from instrumentation import peak_resident_bytes, uninstrumented_only
from integer_like import Index
from low_level import REASON
from low_level import _quorix as q
from quorix import _ext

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
    # The package quorix.
    "quorix.roots_legendre n": lambda v: quorix.roots_legendre(v),
    "quorix.roots_legendre mu": lambda v: quorix.roots_legendre(3, mu=v),
    "quorix.roots_sh_legendre n": lambda v: quorix.roots_sh_legendre(v),
    "quorix.gauss_legendre n": lambda v: quorix.gauss_legendre(v, 0.0, 1.0),
    "quorix.gauss_legendre a": lambda v: quorix.gauss_legendre(5, v, 1.0),
    "quorix.gauss_legendre b": lambda v: quorix.gauss_legendre(5, 0.0, v),
    "quorix.legendre_angles n": lambda v: quorix.legendre_angles(v),
    "quorix.barycentric_weights n": lambda v: quorix.barycentric_weights(v),
    "quorix.fixed_quad func": lambda v: quorix.fixed_quad(v, 0.0, 1.0, n=5),
    "quorix.fixed_quad a": lambda v: quorix.fixed_quad(np.cos, v, 1.0),
    "quorix.fixed_quad b": lambda v: quorix.fixed_quad(np.cos, 0.0, v),
    "quorix.fixed_quad args": lambda v: quorix.fixed_quad(np.power, 0.0, 1.0, args=v),
    "quorix.fixed_quad n": lambda v: quorix.fixed_quad(np.cos, 0.0, 1.0, n=v),
    "quorix._ext.roots_legendre n": lambda v: _ext.roots_legendre(v),
    "quorix.QuadPair theta": lambda v: quorix.QuadPair(v, 0.25),
    "quorix.QuadPair weight": lambda v: quorix.QuadPair(0.5, v),
    "quorix.gl_pair n": lambda v: quorix.gl_pair(v, 1),
    "quorix.gl_pair k": lambda v: quorix.gl_pair(7, v),
    "quorix.gl_pair out": lambda v: quorix.gl_pair([7, 7], [1, 2], out=v),
    # Pickling and copying (QuadPair has no pickled form).
    "QuadPair.__reduce_ex__ protocol": lambda v: q.QuadPair(0.5, 0.25).__reduce_ex__(v),
    "QuadPair.__reduce_ex__ *args": lambda v: q.QuadPair(0.5, 0.25).__reduce_ex__(*v),
    # Rules larger than memory: slices, integration, Dask.
    "rule_slice n": lambda v: quorix.rule_slice(v, 0, 3),
    "rule_slice start": lambda v: quorix.rule_slice(1000, v, 5),
    "rule_slice stop": lambda v: quorix.rule_slice(1000, 2, v),
    "rule_slice out": lambda v: quorix.rule_slice(1000, 2, 5, out=v),
    "rule_slice *args": lambda v: quorix.rule_slice(*v),
    "rule_slice whole rule n": lambda v: quorix.rule_slice(v, None, None),
    "integrate func": lambda v: quorix.integrate(v, 0.0, 2.0, 7, chunk=3),
    "integrate a": lambda v: quorix.integrate(np.exp, v, 2.0, 7),
    "integrate b": lambda v: quorix.integrate(np.exp, 0.0, v, 7),
    "integrate n": lambda v: quorix.integrate(np.exp, 0.0, 2.0, v),
    "integrate args": lambda v: quorix.integrate(np.power, 0.0, 2.0, 7, args=v),
    "integrate chunk": lambda v: quorix.integrate(np.exp, 0.0, 2.0, 7, chunk=v),
    "integrate progress": lambda v: quorix.integrate(np.exp, 0.0, 2.0, 7, progress=v),
    "integrate **kwargs": lambda v: quorix.integrate(np.exp, 0.0, 2.0, 7, **v),
    "dask roots_legendre n": lambda v: dask_rule(v, 2),
    "dask roots_legendre chunks": lambda v: dask_rule(7, v),
    "dask integrate n": lambda v: dask_integral(n=v),
    "dask integrate b": lambda v: dask_integral(b=v),
    "dask integrate tasks": lambda v: dask_integral(tasks=v),
    "dask integrate chunk": lambda v: dask_integral(chunk=v),
    # Gauss–Lobatto and Gauss–Radau.
    "quorix.gauss_lobatto n": lambda v: quorix.gauss_lobatto(v),
    "quorix.gauss_lobatto a": lambda v: quorix.gauss_lobatto(5, v, 1.0),
    "quorix.gauss_radau n": lambda v: quorix.gauss_radau(v),
    "quorix.gauss_radau b": lambda v: quorix.gauss_radau(5, -1.0, v),
    "quorix.gauss_radau fixed": lambda v: quorix.gauss_radau(5, fixed=v),
    "quorix.LobattoPair n": lambda v: quorix.LobattoPair(v, 1),
    "quorix.LobattoPair k": lambda v: quorix.LobattoPair(7, v),
    "quorix.RadauPair n": lambda v: quorix.RadauPair(v, 1),
    "quorix.RadauPair k": lambda v: quorix.RadauPair(7, v),
    "lobatto_end_angles n": lambda v: _ext.lobatto_end_angles(v),
    "radau_end_angles n": lambda v: _ext.radau_end_angles(v),
    # The correctly rounded rules of quorix._ext.
    "roots_legendre_correctly_rounded n": lambda v: _ext.roots_legendre_correctly_rounded(v),
    "legendre_angles_correctly_rounded n": lambda v: _ext.legendre_angles_correctly_rounded(v),
    "gl_node_correctly_rounded n": lambda v: _ext.gl_node_correctly_rounded(v, 1),
    "gl_node_correctly_rounded k": lambda v: _ext.gl_node_correctly_rounded(7, v),
    # The correctly rounded rules through the package functions' keyword.
    "quorix.roots_legendre(correctly_rounded=True) n": lambda v: quorix.roots_legendre(
        v, correctly_rounded=True
    ),
    "quorix.legendre_angles(correctly_rounded=True) n": lambda v: quorix.legendre_angles(
        v, correctly_rounded=True
    ),
    "quorix.roots_legendre correctly_rounded": lambda v: quorix.roots_legendre(5, correctly_rounded=v),
    "quorix.roots_legendre *args": lambda v: quorix.roots_legendre(*v),
    # The Jacobi, Gegenbauer, Hermite and Laguerre rules.
    "quorix.roots_jacobi n": lambda v: quorix.roots_jacobi(v, 0.5, 0.25),
    "quorix.roots_jacobi alpha": lambda v: quorix.roots_jacobi(5, v, 0.25),
    "quorix.roots_jacobi beta": lambda v: quorix.roots_jacobi(5, 0.5, v),
    "quorix.roots_sh_jacobi p1": lambda v: quorix.roots_sh_jacobi(5, v, 0.5),
    "quorix.roots_sh_jacobi q1": lambda v: quorix.roots_sh_jacobi(5, 2.5, v),
    "quorix.roots_gegenbauer alpha": lambda v: quorix.roots_gegenbauer(5, v),
    "quorix.jacobi_angles n": lambda v: quorix.jacobi_angles(v, 0.5, 0.25),
    "quorix.jacobi_angles beta": lambda v: quorix.jacobi_angles(5, 0.5, v),
    "quorix.gauss_jacobi n": lambda v: quorix.gauss_jacobi(v, 0.5, 0.25),
    "quorix.gauss_jacobi alpha": lambda v: quorix.gauss_jacobi(5, v, 0.25, 0.0, 1.0),
    "quorix.gauss_jacobi a": lambda v: quorix.gauss_jacobi(5, 0.5, 0.25, v, 1.0),
    "quorix.gauss_jacobi b": lambda v: quorix.gauss_jacobi(5, 0.5, 0.25, 0.0, v),
    "quorix.gauss_jacobi log_weights": lambda v: quorix.gauss_jacobi(5, 0.5, 0.25, log_weights=v),
    "quorix.roots_hermite n": lambda v: quorix.roots_hermite(v),
    "quorix.roots_hermitenorm n": lambda v: quorix.roots_hermitenorm(v),
    "quorix.gauss_hermite n": lambda v: quorix.gauss_hermite(v),
    "quorix.roots_laguerre n": lambda v: quorix.roots_laguerre(v),
    "quorix.roots_genlaguerre n": lambda v: quorix.roots_genlaguerre(v, 0.5),
    "quorix.roots_genlaguerre alpha": lambda v: quorix.roots_genlaguerre(5, v),
    "quorix.gauss_laguerre n": lambda v: quorix.gauss_laguerre(v, 0.5),
    "quorix.gauss_laguerre alpha": lambda v: quorix.gauss_laguerre(5, v),
    "quorix.gauss_laguerre log_weights": lambda v: quorix.gauss_laguerre(5, log_weights=v),
    "quorix.nonzero_weights family": lambda v: quorix.nonzero_weights(v, 600),
    "quorix.nonzero_weights n": lambda v: quorix.nonzero_weights("hermite", v),
    "quorix.nonzero_weights alpha": lambda v: quorix.nonzero_weights("laguerre", 600, v),
}


def dask_rule(n, chunks):
    """quorix.dask.roots_legendre, computed: Dask arrays compare by value."""
    import dask

    import quorix.dask

    with dask.config.set(scheduler="sync"):
        return tuple(dask.compute(*quorix.dask.roots_legendre(n, chunks)))


def dask_integral(n=7, b=2.0, tasks=None, chunk=3):
    """quorix.dask.integrate of exp over [0, b], computed."""
    import dask

    import quorix.dask

    with dask.config.set(scheduler="sync"):
        return quorix.dask.integrate(np.exp, 0.0, b, n, tasks=tasks, chunk=chunk).compute()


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


def read_only(n):
    array = np.empty(n)
    array.flags.writeable = False
    return array


def misaligned(n):
    """A writable, contiguous float64 array whose data start one byte off
    the alignment of a double."""
    return np.frombuffer(bytearray(8 * n + 1), dtype=np.float64, count=n, offset=1)


# One buffer for the rows whose two arrays are views of the same memory.
SHARED = np.zeros(6)


# The order 2**26 as a rule would take 2 * 8 * 2**26 bytes, 1 GiB.
BIG = 2**26
NOT_AN_INT = Raises(TypeError)
VECTOR = Raises(ValueError, "^vector$")
NO_PICKLING = Raises(TypeError, r"^cannot pickle '_quorix\.QuadPair' object$")
# The package's one MemoryError, for every rule or part of one too large.
NO_MEMORY = Raises(
    MemoryError, r"^\d+ nodes and their weights do not fit in memory \(\S+ bytes as float64 arrays\)$"
)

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
    # The package quorix. roots_legendre, roots_sh_legendre and fixed_quad
    # read the order as SciPy does (test_package_rules compares them with
    # SciPy itself): whole numbers of any type, ValueError for the others
    # and below 1. The functions of Quorix's own take integers only. Every
    # order too large for memory is a MemoryError, before any allocation.
    ("quorix.roots_legendre n", 5.0, Same(5)),
    ("quorix.roots_legendre n", 2.5, Raises(ValueError, "positive integer")),
    ("quorix.roots_legendre n", 0, Raises(ValueError, "positive integer")),
    ("quorix.roots_legendre n", -1, Raises(ValueError, "positive integer")),
    ("quorix.roots_legendre n", np.int64(5), Same(5)),
    ("quorix.roots_legendre n", Index(5), NOT_AN_INT),  # SciPy compares it with 1
    ("quorix.roots_legendre n", "5", NOT_AN_INT),
    ("quorix.roots_legendre n", None, NOT_AN_INT),
    ("quorix.roots_legendre n", float("nan"), Raises(ValueError)),
    ("quorix.roots_legendre n", float("inf"), Raises(OverflowError)),
    ("quorix.roots_legendre n", 2**53, NO_MEMORY),
    ("quorix.roots_legendre n", 2**62, NO_MEMORY),
    ("quorix.roots_legendre n", 2**64, NO_MEMORY),
    ("quorix.roots_legendre n", 10**30, NO_MEMORY),
    pytest.param("quorix.roots_legendre n", 2**50, NO_MEMORY, marks=uninstrumented_only),
    ("quorix.roots_legendre mu", 1, Same(True)),
    ("quorix.roots_legendre mu", 0, Same(False)),
    ("quorix.roots_sh_legendre n", 5.0, Same(5)),
    ("quorix.roots_sh_legendre n", 0, Raises(ValueError, "positive integer")),
    ("quorix.roots_sh_legendre n", "5", NOT_AN_INT),
    ("quorix.roots_sh_legendre n", 2**53, NO_MEMORY),
    ("quorix.roots_sh_legendre n", 2**64, NO_MEMORY),
    pytest.param("quorix.roots_sh_legendre n", 2**50, NO_MEMORY, marks=uninstrumented_only),
    ("quorix.gauss_legendre n", float(BIG), NOT_AN_INT),
    ("quorix.gauss_legendre n", np.float64(BIG), NOT_AN_INT),
    ("quorix.gauss_legendre n", Decimal(BIG), NOT_AN_INT),
    ("quorix.gauss_legendre n", str(BIG), NOT_AN_INT),
    ("quorix.gauss_legendre n", None, NOT_AN_INT),
    ("quorix.gauss_legendre n", 0, Raises(ValueError, "at least 1, got 0")),
    ("quorix.gauss_legendre n", -1, Raises(ValueError, "at least 1, got -1")),
    ("quorix.gauss_legendre n", True, Same(1)),
    ("quorix.gauss_legendre n", np.uint8(5), Same(5)),
    ("quorix.gauss_legendre n", Index(5), Same(5)),
    ("quorix.gauss_legendre n", 2**53 - 1, NO_MEMORY),
    ("quorix.gauss_legendre n", 2**53, NO_MEMORY),
    ("quorix.gauss_legendre n", 2**64, NO_MEMORY),
    pytest.param("quorix.gauss_legendre n", 2**50, NO_MEMORY, marks=uninstrumented_only),
    ("quorix.gauss_legendre a", float("nan"), Raises(ValueError, "finite")),
    ("quorix.gauss_legendre a", float("-inf"), Raises(ValueError, "finite")),
    ("quorix.gauss_legendre a", 2**1024, Raises(OverflowError)),
    ("quorix.gauss_legendre a", 0, Same(0.0)),
    ("quorix.gauss_legendre a", np.float32(0.5), Same(0.5)),
    ("quorix.gauss_legendre a", "0", NOT_AN_INT),
    ("quorix.gauss_legendre a", None, NOT_AN_INT),
    ("quorix.gauss_legendre a", 1j, NOT_AN_INT),
    ("quorix.gauss_legendre b", float("nan"), Raises(ValueError, "finite")),
    ("quorix.gauss_legendre b", float("inf"), Raises(ValueError, "finite")),
    ("quorix.gauss_legendre b", np.float64(1.0), Same(1.0)),
    ("quorix.gauss_legendre b", None, NOT_AN_INT),
    ("quorix.legendre_angles n", float(BIG), NOT_AN_INT),
    ("quorix.legendre_angles n", 0, Raises(ValueError, "at least 1")),
    ("quorix.legendre_angles n", -1, Raises(ValueError, "at least 1")),
    ("quorix.legendre_angles n", np.int16(5), Same(5)),
    ("quorix.legendre_angles n", 2**53, NO_MEMORY),
    ("quorix.legendre_angles n", 2**64, NO_MEMORY),
    pytest.param("quorix.legendre_angles n", 2**50, NO_MEMORY, marks=uninstrumented_only),
    ("quorix.barycentric_weights n", float(BIG), NOT_AN_INT),
    ("quorix.barycentric_weights n", 0, Raises(ValueError, "at least 1")),
    ("quorix.barycentric_weights n", Index(3), Same(3)),
    ("quorix.barycentric_weights n", 2**53, NO_MEMORY),
    pytest.param("quorix.barycentric_weights n", 2**50, NO_MEMORY, marks=uninstrumented_only),
    ("quorix.fixed_quad func", None, Raises(TypeError)),
    ("quorix.fixed_quad func", lambda x: x[:3], Raises(ValueError)),  # three values for five nodes
    ("quorix.fixed_quad func", lambda x: "text", NOT_AN_INT),
    ("quorix.fixed_quad a", float("nan"), Raises(ValueError, "finite")),
    ("quorix.fixed_quad a", float("inf"), Raises(ValueError, "finite")),
    ("quorix.fixed_quad a", np.int64(0), Same(0.0)),
    ("quorix.fixed_quad a", None, NOT_AN_INT),
    ("quorix.fixed_quad b", float("nan"), Raises(ValueError, "finite")),
    ("quorix.fixed_quad b", float("-inf"), Raises(ValueError, "finite")),
    ("quorix.fixed_quad b", 1j, Same(np.complex128(1j))),
    ("quorix.fixed_quad b", np.complex64(1 + 5j), Same(1 + 5j)),
    ("quorix.fixed_quad b", complex(1, np.inf), Raises(ValueError, "finite")),
    ("quorix.fixed_quad args", (2.0,), Same((2,))),
    ("quorix.fixed_quad args", (), Raises(TypeError)),  # np.power needs its exponent
    ("quorix.fixed_quad args", 2.0, NOT_AN_INT),
    ("quorix.fixed_quad n", 5.0, Same(5)),
    ("quorix.fixed_quad n", 0, Raises(ValueError, "positive integer")),
    ("quorix.fixed_quad n", 2.5, Raises(ValueError, "positive integer")),
    ("quorix.fixed_quad n", [5], NOT_AN_INT),  # SciPy's cache takes it as a key
    ("quorix.fixed_quad n", 2**53, NO_MEMORY),
    ("quorix.fixed_quad n", 2**64, NO_MEMORY),
    # gl_pair: integer dtypes only, element by element in the domain.
    ("quorix.gl_pair n", 7.0, NOT_AN_INT),
    ("quorix.gl_pair n", np.float32(7), NOT_AN_INT),
    ("quorix.gl_pair n", np.array([7.0, 8.0]), NOT_AN_INT),
    ("quorix.gl_pair n", "7", NOT_AN_INT),
    ("quorix.gl_pair n", None, NOT_AN_INT),
    ("quorix.gl_pair n", True, NOT_AN_INT),  # booleans are no orders
    ("quorix.gl_pair n", Decimal(7), NOT_AN_INT),
    ("quorix.gl_pair n", np.int8(7), Same(7)),
    ("quorix.gl_pair n", 0, Raises(ValueError, r"^gl_pair\(n = 0, k = 1\): the order n must be at least 1$")),
    ("quorix.gl_pair n", -1, Raises(ValueError, r"^gl_pair\(n = -1, k = 1\)")),
    ("quorix.gl_pair n", 2**53, Raises(ValueError, r"at most 2\^53 - 1")),
    ("quorix.gl_pair n", 2**63, Raises(OverflowError)),  # a Python int is taken as int64
    ("quorix.gl_pair n", np.uint64(2**63), Raises(ValueError, r"n = 9223372036854775808\b")),
    ("quorix.gl_pair k", 2.0, NOT_AN_INT),
    ("quorix.gl_pair k", 0, Raises(ValueError, r"^gl_pair\(n = 7, k = 0\): the index k must lie in 1\.\.n$")),
    ("quorix.gl_pair k", 8, Raises(ValueError, r"^gl_pair\(n = 7, k = 8\)")),
    ("quorix.gl_pair k", np.array([1, 9], dtype=np.uint16), Raises(ValueError, r"k = 9\b")),
    ("quorix.gl_pair k", np.uint64(3), Same(3)),
    ("quorix.gl_pair out", (np.empty(2), np.empty(2)), Same((None, None))),
    ("quorix.gl_pair out", (np.empty(2, dtype=np.int64), np.empty(2)), NOT_AN_INT),
    ("quorix.gl_pair out", (np.empty(2), np.empty(2, dtype=np.uint8)), NOT_AN_INT),
    ("quorix.gl_pair out", (read_only(2), np.empty(2)), Raises(ValueError, "read-only")),
    ("quorix.gl_pair out", (np.empty(2), read_only(2)), Raises(ValueError, "read-only")),
    ("quorix.gl_pair out", (np.empty(3), np.empty(3)), Raises(ValueError)),
    ("quorix.gl_pair out", (np.empty(2),), Raises(ValueError)),
    ("quorix.gl_pair out", ([0.0, 0.0], np.empty(2)), NOT_AN_INT),
    # Pickling and copying: QuadPair.__reduce_ex__ refuses every protocol,
    # and a protocol that is not one as pybind11 refuses any bad argument.
    ("QuadPair.__reduce_ex__ protocol", 0, NO_PICKLING),
    ("QuadPair.__reduce_ex__ protocol", 5, NO_PICKLING),
    ("QuadPair.__reduce_ex__ protocol", -1, NO_PICKLING),
    ("QuadPair.__reduce_ex__ protocol", True, NO_PICKLING),
    ("QuadPair.__reduce_ex__ protocol", np.int64(2), NO_PICKLING),
    ("QuadPair.__reduce_ex__ protocol", 2**64, NOT_AN_INT),
    ("QuadPair.__reduce_ex__ protocol", 2.0, NOT_AN_INT),
    ("QuadPair.__reduce_ex__ protocol", "2", NOT_AN_INT),
    ("QuadPair.__reduce_ex__ protocol", None, NOT_AN_INT),
    ("QuadPair.__reduce_ex__ *args", (), NOT_AN_INT),
    ("QuadPair.__reduce_ex__ *args", (2, 2), NOT_AN_INT),
    # ---- Rules larger than memory: rule_slice, integrate, quorix.dask ----
    # Orders are integers in [0, 2**53 - 1]: a float is refused even where
    # it holds an integer, a value outside is a ValueError.
    ("rule_slice n", 1000.0, NOT_AN_INT),
    ("rule_slice n", np.float64(1000.0), NOT_AN_INT),
    ("rule_slice n", fractions.Fraction(1000), NOT_AN_INT),
    ("rule_slice n", "1000", NOT_AN_INT),
    ("rule_slice n", None, NOT_AN_INT),
    ("rule_slice n", -1, Raises(ValueError, r"\[0, 2\*\*53 - 1\], got -1")),
    ("rule_slice n", 2**53, Raises(ValueError, "9007199254740992")),
    ("rule_slice n", 2**53 - 1, Same(2**53 - 1)),
    ("rule_slice n", 0, Same(0)),
    ("rule_slice n", True, Same(1)),
    ("rule_slice n", np.uint64(1000), Same(1000)),
    ("rule_slice n", Index(1000), Same(1000)),
    pytest.param("rule_slice whole rule n", 2**50, NO_MEMORY, marks=uninstrumented_only),
    # Bounds as NumPy reads a slice: None for an end, negative from the
    # end, clipped to the rule, empty where start >= stop.
    ("rule_slice start", None, Same(0)),
    ("rule_slice start", -998, Same(2)),
    ("rule_slice start", -(2**70), Same(0)),
    ("rule_slice start", 2**70, Same(1000)),
    ("rule_slice start", 5, Same(1000)),
    ("rule_slice start", np.int8(2), Same(2)),
    ("rule_slice start", Index(2), Same(2)),
    ("rule_slice start", True, Same(1)),
    ("rule_slice start", 2.0, NOT_AN_INT),
    ("rule_slice start", "2", NOT_AN_INT),
    ("rule_slice stop", None, Same(1000)),
    ("rule_slice stop", -1, Same(999)),
    ("rule_slice stop", 2**70, Same(1000)),
    ("rule_slice stop", -(2**70), Same(0)),
    ("rule_slice stop", np.int64(5), Same(5)),
    ("rule_slice stop", 5.0, NOT_AN_INT),
    ("rule_slice stop", Decimal(5), NOT_AN_INT),
    # out: a pair of writable, contiguous float64 arrays of the slice's
    # length that share no memory; a refused pair is left as it was.
    ("rule_slice out", None, Same(None)),
    ("rule_slice out", (np.zeros(3), np.zeros(3)), Same(None)),
    ("rule_slice out", [np.zeros(3), np.zeros(3)], Same(None)),
    ("rule_slice out", (np.zeros(3), np.zeros(3, np.float32)), Raises(TypeError, "float64")),
    ("rule_slice out", (np.zeros(3, np.float32), np.zeros(3)), Raises(TypeError, "float64")),
    ("rule_slice out", (np.zeros(3), np.zeros(3, ">f8")), Raises(TypeError, "float64")),
    ("rule_slice out", (np.zeros(2), np.zeros(2)), Raises(ValueError, r"\(3,\)")),
    ("rule_slice out", (np.zeros(4), np.zeros(4)), Raises(ValueError, r"\(3,\)")),
    ("rule_slice out", (np.zeros(3), np.zeros(4)), Raises(ValueError, r"\(3,\)")),
    ("rule_slice out", (np.zeros((1, 3)), np.zeros(3)), Raises(ValueError, r"\(3,\)")),
    ("rule_slice out", (np.zeros(6)[::2], np.zeros(3)), Raises(ValueError, "contiguous")),
    ("rule_slice out", (np.zeros(3)[::-1], np.zeros(3)), Raises(ValueError, "contiguous")),
    ("rule_slice out", (np.zeros(3), read_only(3)), Raises(ValueError, "writable")),
    ("rule_slice out", (SHARED[:3], SHARED[:3]), Raises(ValueError, "overlap")),
    ("rule_slice out", (SHARED[:3], SHARED[2:5]), Raises(ValueError, "overlap")),
    ("rule_slice out", ([0.0] * 3, [0.0] * 3), Raises(TypeError, "ndarray")),
    ("rule_slice out", ([0.0] * 3, np.zeros(3)), Raises(TypeError, "ndarray")),
    ("rule_slice out", (np.zeros(3),), Raises(TypeError, "pair")),
    ("rule_slice out", np.zeros((2, 3)), Raises(TypeError, "pair")),
    ("rule_slice out", (np.zeros(3),) * 3, Raises(TypeError, "pair")),
    ("rule_slice out", "xw", Raises(TypeError, "pair")),
    ("rule_slice out", (misaligned(3), np.zeros(3)), Raises(ValueError, "aligned")),
    ("rule_slice *args", (1000, 2), NOT_AN_INT),
    ("rule_slice *args", (1000, 2, 5, None, None), NOT_AN_INT),
    # integrate func: called with the nodes, returns numbers, one for all
    # nodes or one per node along the last axis, real or complex.
    ("integrate func", lambda t: np.full(len(t), 1.5), Same(lambda t: 1.5)),
    ("integrate func", lambda t: [1.5] * len(t), Same(lambda t: 1.5)),
    ("integrate func", lambda t: np.full(len(t), 3, np.int8), Same(lambda t: 3.0)),
    ("integrate func", lambda t: t > 1.0, Same(lambda t: np.where(t > 1.0, 1.0, 0.0))),
    ("integrate func", lambda t: np.float32(2.5), Same(lambda t: 2.5)),
    ("integrate func", None, Raises(TypeError, "callable")),
    ("integrate func", np.exp(1.0), Raises(TypeError, "callable")),
    ("integrate func", lambda t: t + 0j, Same(lambda t: t.astype(np.complex128))),
    ("integrate func", lambda t: [t, 2 * t], Same(lambda t: np.stack([t, 2 * t]))),
    ("integrate func", lambda t: t.astype(str), Raises(TypeError, "numbers")),
    ("integrate func", lambda t: None, Raises(TypeError, "numbers")),
    ("integrate func", lambda t: t[:-1], Raises(ValueError, r"shape \(\.\.\., 3\)")),
    ("integrate func", lambda t: np.stack([t, t], axis=1), Raises(ValueError, r"shape \(\.\.\., 3\)")),
    # Values whose shape changes with the chunk: (3, 3) for 3 nodes, (1, 1) for the last.
    ("integrate func", lambda t: np.outer(t, t), Raises(ValueError, "must not depend on the nodes")),
    ("integrate func", lambda: 1.0, Raises(TypeError)),
    # integrate a and b: real numbers, finite; b < a and b == a are fine.
    ("integrate a", 0, Same(0.0)),
    ("integrate a", True, Same(1.0)),
    ("integrate a", np.float32(0.5), Same(0.5)),
    ("integrate a", fractions.Fraction(1, 2), Same(0.5)),
    ("integrate a", Index(1), Same(1.0)),
    ("integrate a", 3.0, Same(3.0)),
    ("integrate a", 2.0, Same(2.0)),
    ("integrate a", -1e308, Same(-1e308)),
    ("integrate a", np.inf, Raises(ValueError, "finite")),
    ("integrate a", np.nan, Raises(ValueError, "finite")),
    ("integrate a", 2**1024, Raises(OverflowError)),
    ("integrate a", "0", Raises(TypeError, "numbers")),
    ("integrate a", None, Raises(TypeError)),
    # A complex bound is taken as it is, never cut to its real part.
    ("integrate a", np.complex64(1j), Same(1j)),
    ("integrate b", -np.inf, Raises(ValueError, "finite")),
    ("integrate b", b"2", Raises(TypeError, "numbers")),
    ("integrate b", np.int64(2), Same(2.0)),
    ("integrate b", np.complex128(2), Same(2 + 0j)),
    ("integrate b", complex(np.nan, 1), Raises(ValueError, "finite")),
    ("integrate b", np.array(np.inf + 2j), Raises(ValueError, "finite")),
    # integrate args: extra arguments of func, as fixed_quad takes them.
    ("integrate args", (2.0,), Same((2,))),
    ("integrate args", [2], Same((2,))),
    ("integrate args", 2.0, NOT_AN_INT),
    # integrate n: as for rule_slice, and at least one node.
    ("integrate n", 7.0, NOT_AN_INT),
    ("integrate n", 1e10, NOT_AN_INT),
    ("integrate n", None, NOT_AN_INT),
    ("integrate n", 0, Raises(ValueError, r"\[1, 2\*\*53 - 1\], got 0")),
    ("integrate n", -7, Raises(ValueError, r"\[1, 2\*\*53 - 1\], got -7")),
    ("integrate n", 2**53, Raises(ValueError, r"\[1, 2\*\*53 - 1\], got 9007199254740992")),
    ("integrate n", np.int32(7), Same(7)),
    ("integrate n", True, Same(1)),
    # integrate chunk: a positive integer; chunks beyond n are the rule.
    ("integrate chunk", None, Same(7)),
    ("integrate chunk", 2**70, Same(7)),
    ("integrate chunk", np.uint8(3), Same(3)),
    ("integrate chunk", 0, Raises(ValueError, "positive")),
    ("integrate chunk", -1, Raises(ValueError, "positive")),
    ("integrate chunk", 3.0, NOT_AN_INT),
    ("integrate chunk", "3", NOT_AN_INT),
    # integrate progress: a flag, read for its truth.
    ("integrate progress", False, Same(None)),
    ("integrate progress", True, Same(None)),
    ("integrate progress", 0, Same(None)),
    ("integrate **kwargs", {"chunks": 3}, NOT_AN_INT),
    ("integrate **kwargs", {"n": 7}, NOT_AN_INT),
    # quorix.dask.roots_legendre: the order as quorix.roots_legendre reads
    # it (SciPy's reading), up to 2**53 - 1 as for rule_slice; the blocks in
    # any of Dask's forms, refused as Dask refuses them, and at most
    # quorix.dask.MAX_BLOCKS of them.
    ("dask roots_legendre n", 7.0, Same(7)),
    ("dask roots_legendre n", 2.5, Raises(ValueError, "^n must be a positive integer.$")),
    ("dask roots_legendre n", "7", NOT_AN_INT),
    ("dask roots_legendre n", None, NOT_AN_INT),
    ("dask roots_legendre n", 0, Raises(ValueError, "^n must be a positive integer.$")),
    ("dask roots_legendre n", -1, Raises(ValueError, "^n must be a positive integer.$")),
    ("dask roots_legendre n", 2**53, Raises(ValueError, r"2\*\*53 - 1\], got 9007199254740992")),
    ("dask roots_legendre n", np.int64(7), Same(7)),
    ("dask roots_legendre chunks", "auto", Same(7)),
    ("dask roots_legendre chunks", (3, 4), Same(((3, 4),))),
    ("dask roots_legendre chunks", -1, Same(7)),
    ("dask roots_legendre chunks", 0, Raises(ValueError, "positive")),
    ("dask roots_legendre chunks", (3, 3), Raises(ValueError, "add up")),
    ("dask roots_legendre chunks", 2.5, Raises(ValueError, "integers")),
    ("dask roots_legendre chunks", None, Raises(ValueError, "chunks")),
    ("dask roots_legendre chunks", ((1,) * 7,), Same(1)),
    # quorix.dask.integrate: the arguments of quorix.integrate, and the
    # number of tasks, a positive integer (more tasks than chunks are fewer).
    ("dask integrate n", 0, Raises(ValueError, r"\[1, 2\*\*53 - 1\], got 0")),
    ("dask integrate n", 7.0, NOT_AN_INT),
    ("dask integrate n", 2**53, Raises(ValueError, r"\[1, 2\*\*53 - 1\], got 9007199254740992")),
    ("dask integrate b", np.nan, Raises(ValueError, "finite")),
    ("dask integrate b", "2", Raises(TypeError, "numbers")),
    ("dask integrate b", np.complex64(2), Same(2 + 0j)),
    ("dask integrate tasks", 1, Same(None)),
    ("dask integrate tasks", 10**5, Same(None)),
    ("dask integrate tasks", 10**5 + 1, Raises(ValueError, r"tasks must lie in \[1, 100000\], got 100001")),
    ("dask integrate tasks", np.int8(2), Same(2)),
    ("dask integrate tasks", 0, Raises(ValueError, r"tasks must lie in \[1, 100000\], got 0")),
    ("dask integrate tasks", -3, Raises(ValueError, "tasks must lie in")),
    ("dask integrate tasks", 2.0, NOT_AN_INT),
    ("dask integrate chunk", 0, Raises(ValueError, "chunk must be positive")),
    ("dask integrate chunk", 3.0, NOT_AN_INT),
    # Gauss–Lobatto (n >= 2) and Gauss–Radau (n >= 1): orders are integers,
    # and a rule too large for memory is a MemoryError, as for
    # quorix.gauss_legendre; the single nodes take what GLPair takes.
    ("quorix.gauss_lobatto n", 1, Raises(ValueError, "at least 2, got 1")),
    ("quorix.gauss_lobatto n", 0, Raises(ValueError, "at least 2")),
    ("quorix.gauss_lobatto n", -1, Raises(ValueError, "at least 2")),
    ("quorix.gauss_lobatto n", True, Raises(ValueError, "at least 2")),
    ("quorix.gauss_lobatto n", 5.0, NOT_AN_INT),
    ("quorix.gauss_lobatto n", np.float64(5.0), NOT_AN_INT),
    ("quorix.gauss_lobatto n", "5", NOT_AN_INT),
    ("quorix.gauss_lobatto n", None, NOT_AN_INT),
    ("quorix.gauss_lobatto n", np.int64(5), Same(5)),
    ("quorix.gauss_lobatto n", Index(5), Same(5)),
    ("quorix.gauss_lobatto n", 2**53, NO_MEMORY),
    ("quorix.gauss_lobatto n", 2**64, NO_MEMORY),
    pytest.param("quorix.gauss_lobatto n", 2**53 - 1, NO_MEMORY, marks=uninstrumented_only),
    ("quorix.gauss_lobatto a", float("nan"), Raises(ValueError, "finite")),
    ("quorix.gauss_lobatto a", float("-inf"), Raises(ValueError, "finite")),
    ("quorix.gauss_lobatto a", np.float32(-1.0), Same(-1.0)),
    ("quorix.gauss_radau n", 0, Raises(ValueError, "at least 1, got 0")),
    ("quorix.gauss_radau n", True, Same(1)),
    ("quorix.gauss_radau n", 2.0, NOT_AN_INT),
    ("quorix.gauss_radau n", fractions.Fraction(4, 2), NOT_AN_INT),
    ("quorix.gauss_radau n", np.uint64(5), Same(5)),
    ("quorix.gauss_radau n", 2**53, NO_MEMORY),
    ("quorix.gauss_radau b", float("inf"), Raises(ValueError, "finite")),
    ("quorix.gauss_radau fixed", "right", Same("right")),
    ("quorix.gauss_radau fixed", "middle", Raises(ValueError, "left.*right")),
    ("quorix.gauss_radau fixed", None, Raises(ValueError, "left.*right")),
    ("quorix.gauss_radau fixed", "LEFT", Raises(ValueError, "left.*right")),
    (
        "quorix.LobattoPair n",
        1,
        Raises(ValueError, r"LobattoPair\(n = 1, k = 1\): the order n must be at least 2"),
    ),
    ("quorix.LobattoPair n", 2**63, Raises(ValueError, r"n = 9223372036854775808\b.*at most 2\^53 - 1")),
    ("quorix.LobattoPair n", -1, NOT_AN_INT),
    ("quorix.LobattoPair n", 2**64, NOT_AN_INT),
    ("quorix.LobattoPair n", 5.0, NOT_AN_INT),
    ("quorix.LobattoPair n", np.uint64(5), Same(5)),
    ("quorix.LobattoPair k", 0, Raises(ValueError, r"n = 7, k = 0\): the index k must lie in 1..n")),
    ("quorix.LobattoPair k", 8, Raises(ValueError, r"k = 8\b")),
    ("quorix.LobattoPair k", 2.0, NOT_AN_INT),
    ("quorix.LobattoPair k", Index(7), Same(7)),
    (
        "quorix.RadauPair n",
        0,
        Raises(ValueError, r"RadauPair\(n = 0, k = 1\): the order n must be at least 1"),
    ),
    ("quorix.RadauPair n", True, Same(1)),
    ("quorix.RadauPair n", np.float64(7.0), NOT_AN_INT),
    ("quorix.RadauPair k", 8, Raises(ValueError, r"n = 7, k = 8\): the index k must lie in 1..n")),
    ("quorix.RadauPair k", -1, NOT_AN_INT),
    # The whole rules of quorix._ext check the order before they allocate:
    # an order out of range is a ValueError however large, a rule too large
    # for memory a MemoryError.
    ("lobatto_end_angles n", 1, Raises(ValueError, r"the order n must be at least 2$")),
    ("lobatto_end_angles n", 2**53, Raises(ValueError, r"at most 2\^53 - 1")),
    ("lobatto_end_angles n", 2**62, Raises(ValueError, r"at most 2\^53 - 1")),
    ("lobatto_end_angles n", 2**64 - 1, Raises(ValueError, r"at most 2\^53 - 1")),
    ("lobatto_end_angles n", 5.0, NOT_AN_INT),
    ("lobatto_end_angles n", np.uint8(5), Same(5)),
    pytest.param("lobatto_end_angles n", 2**53 - 1, Raises(MemoryError), marks=uninstrumented_only),
    ("radau_end_angles n", 0, Raises(ValueError, r"the order n must be at least 1$")),
    ("radau_end_angles n", 2**62, Raises(ValueError, r"at most 2\^53 - 1")),
    ("radau_end_angles n", True, Same(1)),
    pytest.param("radau_end_angles n", 2**53 - 1, Raises(MemoryError), marks=uninstrumented_only),
    # The correctly rounded rules: unsigned 64 bits. The whole rule fails as
    # roots_legendre does; the angle form, which fills arrays of its own, and
    # the single node refuse orders beyond 2**53 - 1 before allocating.
    ("roots_legendre_correctly_rounded n", float(BIG), NOT_AN_INT),
    ("roots_legendre_correctly_rounded n", -1, NOT_AN_INT),
    ("roots_legendre_correctly_rounded n", np.int64(5), Same(5)),
    ("roots_legendre_correctly_rounded n", Index(5), Same(5)),
    ("roots_legendre_correctly_rounded n", 2**61, VECTOR),
    ("roots_legendre_correctly_rounded n", 2**53, Raises(MemoryError)),
    ("legendre_angles_correctly_rounded n", float(BIG), NOT_AN_INT),
    ("legendre_angles_correctly_rounded n", True, Same(1)),
    ("legendre_angles_correctly_rounded n", 2**53, Raises(ValueError, "at most 2\\^53 - 1")),
    ("legendre_angles_correctly_rounded n", 2**64, NOT_AN_INT),
    ("gl_node_correctly_rounded n", 0, Raises(ValueError, "at least 1")),
    ("gl_node_correctly_rounded n", 2**53, Raises(ValueError, "at most 2\\^53 - 1")),
    ("gl_node_correctly_rounded n", 7.0, NOT_AN_INT),
    ("gl_node_correctly_rounded k", 0, Raises(ValueError, "lie in 1..n")),
    ("gl_node_correctly_rounded k", 8, Raises(ValueError, "lie in 1..n")),
    ("gl_node_correctly_rounded k", np.uint64(3), Same(3)),
    ("gl_node_correctly_rounded k", fractions.Fraction(3), NOT_AN_INT),
    # ---- The package functions with correctly_rounded=True ----
    # The order as without the keyword: SciPy's reading for roots_legendre,
    # integers for legendre_angles, MemoryError before any allocation.
    ("quorix.roots_legendre(correctly_rounded=True) n", 5.0, Same(5)),
    ("quorix.roots_legendre(correctly_rounded=True) n", 0, Raises(ValueError, "positive integer")),
    ("quorix.roots_legendre(correctly_rounded=True) n", "5", NOT_AN_INT),
    ("quorix.roots_legendre(correctly_rounded=True) n", 2**53, NO_MEMORY),
    ("quorix.roots_legendre(correctly_rounded=True) n", 2**64, NO_MEMORY),
    ("quorix.legendre_angles(correctly_rounded=True) n", 0, Raises(ValueError, "at least 1")),
    ("quorix.legendre_angles(correctly_rounded=True) n", 5.0, NOT_AN_INT),
    ("quorix.legendre_angles(correctly_rounded=True) n", np.int16(5), Same(5)),
    ("quorix.legendre_angles(correctly_rounded=True) n", 2**53, NO_MEMORY),
    # The keyword is read for its truth, and only as a keyword.
    ("quorix.roots_legendre correctly_rounded", 1, Same(True)),
    ("quorix.roots_legendre correctly_rounded", 0, Same(False)),
    ("quorix.roots_legendre *args", (5, False, True), NOT_AN_INT),
    # ---- The Jacobi, Gegenbauer, Hermite and Laguerre rules ----
    # Orders as SciPy reads them under its names, as integers in the
    # package's own functions (as for roots_legendre and gauss_legendre).
    ("quorix.roots_jacobi n", 5.0, Same(5)),
    ("quorix.roots_jacobi n", np.int64(5), Same(5)),
    ("quorix.roots_jacobi n", 0, Raises(ValueError, "positive integer")),
    ("quorix.roots_jacobi n", "5", NOT_AN_INT),
    ("quorix.roots_jacobi n", 2**53, NO_MEMORY),
    ("quorix.roots_hermite n", 5.0, Same(5)),
    ("quorix.roots_hermite n", 2.5, Raises(ValueError, "positive integer")),
    ("quorix.roots_hermite n", None, NOT_AN_INT),
    ("quorix.roots_hermite n", 2**53, NO_MEMORY),
    ("quorix.roots_hermitenorm n", 0, Raises(ValueError, "positive integer")),
    ("quorix.roots_hermitenorm n", 2**64, NO_MEMORY),
    ("quorix.roots_laguerre n", np.float64(5.0), Same(5)),
    ("quorix.roots_laguerre n", -1, Raises(ValueError, "positive integer")),
    ("quorix.roots_genlaguerre n", True, Same(1)),
    ("quorix.roots_genlaguerre n", 2**53, NO_MEMORY),
    ("quorix.jacobi_angles n", 5.0, NOT_AN_INT),
    ("quorix.jacobi_angles n", 0, Raises(ValueError, "at least 1, got 0")),
    ("quorix.jacobi_angles n", 2**53, NO_MEMORY),
    ("quorix.gauss_jacobi n", np.float64(5.0), NOT_AN_INT),
    ("quorix.gauss_jacobi n", Index(5), Same(5)),
    ("quorix.gauss_jacobi n", 2**53, NO_MEMORY),
    ("quorix.gauss_hermite n", 5.0, NOT_AN_INT),
    ("quorix.gauss_hermite n", 0, Raises(ValueError, "at least 1, got 0")),
    ("quorix.gauss_hermite n", np.uint16(5), Same(5)),
    ("quorix.gauss_hermite n", 2**53, NO_MEMORY),
    ("quorix.gauss_laguerre n", 5.0, NOT_AN_INT),
    ("quorix.gauss_laguerre n", 2**64, NO_MEMORY),
    # A parameter is one real number, taken as the double nearest it; text,
    # None, complex numbers, sequences and Decimal (which SciPy's formulas
    # refuse too) are not. NaN, the infinities and an int beyond the double
    # range are refused, as is an exponent at or below -1, where the weight
    # is not integrable.
    ("quorix.roots_jacobi alpha", 1, Same(1.0)),
    ("quorix.roots_jacobi alpha", True, Same(1.0)),
    ("quorix.roots_jacobi alpha", np.float32(0.5), Same(0.5)),
    ("quorix.roots_jacobi alpha", np.array(0.5), Same(0.5)),
    ("quorix.roots_jacobi alpha", fractions.Fraction(1, 2), Same(0.5)),
    ("quorix.roots_jacobi alpha", np.int8(3), Same(3.0)),
    ("quorix.roots_jacobi alpha", "0.5", Raises(TypeError, "must be a real number, not str")),
    ("quorix.roots_jacobi alpha", None, Raises(TypeError, "must be a real number, not NoneType")),
    ("quorix.roots_jacobi alpha", 0.5 + 0j, Raises(TypeError, "must be a real number, not complex")),
    ("quorix.roots_jacobi alpha", np.complex128(0.5), Raises(TypeError, "must be a real number")),
    ("quorix.roots_jacobi alpha", np.array([0.5]), Raises(TypeError, "must be a real number, not ndarray")),
    ("quorix.roots_jacobi alpha", [0.5], Raises(TypeError, "must be a real number, not list")),
    ("quorix.roots_jacobi alpha", Decimal("0.5"), Raises(TypeError, "must be a real number, not Decimal")),
    ("quorix.roots_jacobi alpha", Index(1), Raises(TypeError, "must be a real number")),
    ("quorix.roots_jacobi alpha", -1, Raises(ValueError, r"^alpha must be greater than -1, got -1.0$")),
    ("quorix.roots_jacobi alpha", -1.5, Raises(ValueError, r"^alpha must be greater than -1, got -1.5$")),
    ("quorix.roots_jacobi alpha", float("nan"), Raises(ValueError, r"^alpha must be finite, got nan$")),
    ("quorix.roots_jacobi alpha", float("inf"), Raises(ValueError, r"^alpha must be finite, got inf$")),
    ("quorix.roots_jacobi alpha", 10**400, Raises(ValueError, r"^alpha must be finite, got inf$")),
    ("quorix.roots_jacobi beta", -1.0, Raises(ValueError, r"^beta must be greater than -1, got -1.0$")),
    ("quorix.roots_jacobi beta", -(10**400), Raises(ValueError, r"^beta must be finite, got -inf$")),
    ("quorix.roots_jacobi beta", "1", Raises(TypeError, "^beta must be a real number")),
    ("quorix.roots_jacobi beta", np.float16(0.25), Same(0.25)),
    ("quorix.jacobi_angles beta", -1, Raises(ValueError, r"^beta must be greater than -1, got -1.0$")),
    ("quorix.jacobi_angles beta", None, Raises(TypeError, "^beta must be a real number")),
    ("quorix.gauss_jacobi alpha", float("-inf"), Raises(ValueError, r"^alpha must be finite, got -inf$")),
    ("quorix.gauss_jacobi alpha", np.float32(2.5), Same(2.5)),
    ("quorix.gauss_jacobi a", float("nan"), Raises(ValueError, "finite")),
    ("quorix.gauss_jacobi a", "0", NOT_AN_INT),
    ("quorix.gauss_jacobi b", float("inf"), Raises(ValueError, "finite")),
    ("quorix.gauss_jacobi b", 1, Same(1.0)),
    # The shifted rule's exponents are p1 - q1 and q1 - 1, each rounded: a q1
    # so small that q1 - 1 is -1 is refused in those terms.
    ("quorix.roots_sh_jacobi p1", -0.5, Raises(ValueError, r"^p1 - q1 must be greater than -1, got -1.0$")),
    ("quorix.roots_sh_jacobi p1", float("inf"), Raises(ValueError, r"^p1 must be finite, got inf$")),
    ("quorix.roots_sh_jacobi p1", "2", Raises(TypeError, "^p1 must be a real number")),
    ("quorix.roots_sh_jacobi p1", 2, Same(2.0)),
    ("quorix.roots_sh_jacobi q1", 0, Raises(ValueError, r"^q1 must be greater than 0, got 0.0$")),
    ("quorix.roots_sh_jacobi q1", 1e-20, Raises(ValueError, r"^q1 - 1 must be greater than -1, got -1.0$")),
    ("quorix.roots_sh_jacobi q1", 4.0, Raises(ValueError, r"^p1 - q1 must be greater than -1, got -1.5$")),
    ("quorix.roots_sh_jacobi q1", np.float32(1.5), Same(1.5)),
    # Gegenbauer's lambda (SciPy's alpha) above -1/2; one just above whose
    # lambda - 1/2 rounds to -1 is refused in those terms.
    (
        "quorix.roots_gegenbauer alpha",
        -0.5,
        Raises(ValueError, r"^alpha must be greater than -0.5, got -0.5$"),
    ),
    (
        "quorix.roots_gegenbauer alpha",
        -0.5 + 2**-54,
        Raises(ValueError, r"^alpha - 1/2 must be greater than -1, got -1.0$"),
    ),
    ("quorix.roots_gegenbauer alpha", -0.5 + 2**-53, Same(-0.5 + 2**-53)),
    ("quorix.roots_gegenbauer alpha", float("nan"), Raises(ValueError, r"^alpha must be finite, got nan$")),
    ("quorix.roots_gegenbauer alpha", 0, Same(0.0)),
    ("quorix.roots_gegenbauer alpha", b"1", Raises(TypeError, "^alpha must be a real number")),
    ("quorix.roots_genlaguerre alpha", -1, Raises(ValueError, r"^alpha must be greater than -1, got -1.0$")),
    ("quorix.roots_genlaguerre alpha", float("inf"), Raises(ValueError, r"^alpha must be finite, got inf$")),
    ("quorix.roots_genlaguerre alpha", "0.5", Raises(TypeError, "^alpha must be a real number")),
    ("quorix.roots_genlaguerre alpha", np.array(2), Same(2.0)),
    ("quorix.gauss_laguerre alpha", -1.0, Raises(ValueError, r"^alpha must be greater than -1, got -1.0$")),
    ("quorix.gauss_laguerre alpha", None, Raises(TypeError, "^alpha must be a real number")),
    ("quorix.gauss_laguerre alpha", fractions.Fraction(5, 2), Same(2.5)),
    # log_weights is read for its truth.
    ("quorix.gauss_jacobi log_weights", 1, Same(True)),
    ("quorix.gauss_laguerre log_weights", 0, Same(False)),
    ("quorix.gauss_laguerre log_weights", np.bool_(True), Same(True)),
    # nonzero_weights: any family of the library by name; the order of a
    # rule it does not build, up to 2**53 - 1; the parameters as above, and
    # those the family does not take refused by the library.
    ("quorix.nonzero_weights family", "hermite", Same("hermite")),
    (
        "quorix.nonzero_weights family",
        "Hermite",
        Raises(ValueError, "^unknown family 'Hermite'; the families are "),
    ),
    ("quorix.nonzero_weights family", None, Raises(ValueError, "^unknown family None")),
    ("quorix.nonzero_weights n", 0, Raises(ValueError, r"lie in \[1, 2\*\*53 - 1\], got 0")),
    ("quorix.nonzero_weights n", 2**53, Raises(ValueError, r"lie in \[1, 2\*\*53 - 1\]")),
    ("quorix.nonzero_weights n", 600.0, NOT_AN_INT),
    ("quorix.nonzero_weights n", np.int64(600), Same(600)),
    ("quorix.nonzero_weights alpha", -1, Raises(ValueError)),
    ("quorix.nonzero_weights alpha", float("nan"), Raises(ValueError, "^alpha must be finite")),
    ("quorix.nonzero_weights alpha", "1", Raises(TypeError, "^alpha must be a real number")),
    ("quorix.nonzero_weights alpha", np.float32(0.5), Same(0.5)),
]
# The package's own rule and pair type take their arguments as _quorix's
# do: the same rows, under the package's names.
PACKAGE_NAMES = {
    "roots_legendre n": "quorix._ext.roots_legendre n",
    "QuadPair theta": "quorix.QuadPair theta",
    "QuadPair weight": "quorix.QuadPair weight",
}


def argument_of(row):
    return (row.values if hasattr(row, "values") else row)[0]


def renamed(row, argument):
    if hasattr(row, "values"):
        return pytest.param(argument, *row.values[1:], marks=row.marks)
    return (argument, *row[1:])


ROWS += [renamed(row, PACKAGE_NAMES[argument_of(row)]) for row in ROWS if argument_of(row) in PACKAGE_NAMES]
# The calls of _quorix, which the interpreters other than CPython 3.14 have not.
MODULE_CALLS = {
    name
    for name in CALLS
    if name.split()[0].split(".")[0] in ("GLPair", "QuadPair", "roots_legendre", "roots_legendre_brute")
}


def row_id(row):
    values = row.values if hasattr(row, "values") else row
    argument, given = values[0], values[1]
    return f"{argument}={type(given).__name__}:{given!r}"[:80]


def fingerprint(result):
    """Everything observable about a result, floats by their bits."""
    if isinstance(result, quorix.QuadPair) or (q is not None and isinstance(result, q.QuadPair)):
        return ("QuadPair", float(result.theta).hex(), float(result.weight).hex())
    if isinstance(result, tuple):
        return tuple(fingerprint(a) for a in result)
    if isinstance(result, np.ndarray | np.generic):
        return (type(result).__name__, result.dtype.str, result.shape, result.tobytes())
    return (type(result).__name__, result)


def arrays_in(given):
    """The NumPy arrays in a value given, and the arrays they view."""
    if isinstance(given, tuple | list):
        return [a for item in given for a in arrays_in(item)]
    if isinstance(given, np.ndarray):
        return [given] + arrays_in(given.base)
    return []


@pytest.mark.parametrize("argument, given, expected", ROWS, ids=[row_id(r) for r in ROWS])
def test_argument(argument, given, expected):
    if q is None and argument in MODULE_CALLS:
        pytest.skip(REASON)
    call = CALLS[argument]
    if isinstance(expected, Same):
        assert fingerprint(call(given)) == fingerprint(call(expected.value))
        return

    arrays = arrays_in(given)
    contents = [a.tobytes() for a in arrays]
    peak_before = peak_resident_bytes()
    with pytest.raises(expected.exception, match=expected.match) as raised:
        call(given)
    # A refused call writes nothing into the arrays it was given.
    assert [a.tobytes() for a in arrays] == contents
    # Exactly the expected type: a ValueError from the library where a
    # TypeError was due means the argument was converted and passed on.
    # NumPy's own subclasses count as what they refine (the MemoryError of
    # an array that cannot be had, the TypeError of a ufunc without a loop).
    raised_type = type(raised.value)
    assert raised_type is expected.exception or (
        issubclass(raised_type, expected.exception) and raised_type.__module__.startswith("numpy.")
    )
    if expected.exception is TypeError and argument.startswith("roots_legendre"):
        # Nothing was built: a rule of order BIG would have raised the peak
        # resident memory by a gigabyte.
        assert peak_resident_bytes() - peak_before < 256 * 2**20
    if expected.exception in (TypeError, MemoryError) and argument.startswith("quorix."):
        # Nor here: no part of a rule was built before the refusal.
        assert peak_resident_bytes() - peak_before < 256 * 2**20


# One fault, given to every function that can meet it: one exception, of one
# type and one text, from all of them.
ONE_FAULT = {
    "order 0 under SciPy's names": [
        lambda: quorix.roots_legendre(0),
        lambda: quorix.roots_sh_legendre(0),
        lambda: quorix.fixed_quad(np.cos, 0.0, 1.0, n=0),
        lambda: dask_rule(0, "auto"),
        lambda: quorix.roots_jacobi(0, 0.5, 0.5),
        lambda: quorix.roots_sh_jacobi(0, 2.0, 1.0),
        lambda: quorix.roots_gegenbauer(0, 1.0),
        lambda: quorix.roots_hermite(0),
        lambda: quorix.roots_hermitenorm(0),
        lambda: quorix.roots_laguerre(0),
        lambda: quorix.roots_genlaguerre(0, 0.5),
    ],
    "order 0 of a whole rule": [
        lambda: quorix.gauss_legendre(0),
        lambda: quorix.legendre_angles(0),
        lambda: quorix.barycentric_weights(0),
        lambda: quorix.gauss_radau(0),
        lambda: quorix.gauss_jacobi(0, 0.5, 0.5),
        lambda: quorix.jacobi_angles(0, 0.5, 0.5),
        lambda: quorix.gauss_hermite(0),
        lambda: quorix.gauss_laguerre(0),
    ],
    "a rule too large for memory": [
        lambda: quorix.roots_legendre(2**53),
        lambda: quorix.roots_legendre(2**53, correctly_rounded=True),
        lambda: quorix.roots_sh_legendre(2**53),
        lambda: quorix.gauss_legendre(2**53),
        lambda: quorix.legendre_angles(2**53),
        lambda: quorix.barycentric_weights(2**53),
        lambda: quorix.gauss_lobatto(2**53),
        lambda: quorix.gauss_radau(2**53),
        lambda: quorix.fixed_quad(np.cos, 0.0, 1.0, n=2**53),
        lambda: quorix.roots_jacobi(2**53, 0.5, 0.5),
        lambda: quorix.roots_sh_jacobi(2**53, 2.0, 1.0),
        lambda: quorix.roots_gegenbauer(2**53, 1.0),
        lambda: quorix.gauss_jacobi(2**53, 0.5, 0.5),
        lambda: quorix.jacobi_angles(2**53, 0.5, 0.5),
        lambda: quorix.roots_hermite(2**53),
        lambda: quorix.roots_hermitenorm(2**53),
        lambda: quorix.gauss_hermite(2**53),
        lambda: quorix.roots_laguerre(2**53),
        lambda: quorix.roots_genlaguerre(2**53, 0.5),
        lambda: quorix.gauss_laguerre(2**53),
    ],
    "order beyond 2**53 - 1 of a rule in pieces": [
        lambda: quorix.integrate(np.cos, 0.0, 1.0, 2**53),
        lambda: dask_integral(n=2**53),
        lambda: dask_rule(2**53, "auto"),
    ],
    "an order that is a float": [
        lambda: quorix.gauss_legendre(5.0),
        lambda: quorix.gauss_lobatto(5.0),
        lambda: quorix.rule_slice(5.0, 0, 1),
        lambda: quorix.integrate(np.cos, 0.0, 1.0, 5.0),
        lambda: dask_integral(n=5.0),
        lambda: quorix.gauss_jacobi(5.0, 0.5, 0.5),
        lambda: quorix.jacobi_angles(5.0, 0.5, 0.5),
        lambda: quorix.gauss_hermite(5.0),
        lambda: quorix.gauss_laguerre(5.0),
    ],
    "a bound that is not finite": [
        lambda: quorix.gauss_legendre(5, 0.0, np.nan),
        lambda: quorix.gauss_lobatto(5, 0.0, np.nan),
        lambda: quorix.gauss_radau(5, 0.0, np.nan),
        lambda: quorix.fixed_quad(np.cos, 0.0, np.nan),
        lambda: quorix.integrate(np.cos, 0.0, np.nan, 7),
        lambda: dask_integral(b=np.nan),
        lambda: quorix.gauss_jacobi(5, 0.5, 0.5, 0.0, np.nan),
    ],
    "an exponent at which the weight is not integrable": [
        lambda: quorix.roots_jacobi(5, -1.0, 0.5),
        lambda: quorix.jacobi_angles(5, -1.0, 0.5),
        lambda: quorix.gauss_jacobi(5, -1.0, 0.5, 0.0, 1.0),
        lambda: quorix.roots_genlaguerre(5, -1.0),
        lambda: quorix.gauss_laguerre(5, -1.0),
    ],
    "a parameter that is not finite": [
        lambda: quorix.roots_jacobi(5, np.nan, 0.5),
        lambda: quorix.jacobi_angles(5, np.nan, 0.5),
        lambda: quorix.gauss_jacobi(5, np.nan, 0.5),
        lambda: quorix.roots_gegenbauer(5, np.nan),
        lambda: quorix.roots_genlaguerre(5, np.nan),
        lambda: quorix.gauss_laguerre(5, np.nan),
        lambda: quorix.nonzero_weights("laguerre", 5, np.nan),
    ],
    "a parameter that is text": [
        lambda: quorix.roots_jacobi(5, "0.5", 0.5),
        lambda: quorix.gauss_jacobi(5, "0.5", 0.5),
        lambda: quorix.roots_gegenbauer(5, "0.5"),
        lambda: quorix.roots_genlaguerre(5, "0.5"),
        lambda: quorix.gauss_laguerre(5, "0.5"),
        lambda: quorix.nonzero_weights("laguerre", 5, "0.5"),
    ],
    "a bound that is text": [
        lambda: quorix.gauss_legendre(5, 0.0, "1"),
        lambda: quorix.fixed_quad(np.cos, 0.0, "1"),
        lambda: quorix.integrate(np.cos, 0.0, "1", 7),
        lambda: quorix.integrate(np.cos, 1j, "1", 7),
        lambda: dask_integral(b="1"),
    ],
}


@pytest.mark.parametrize("fault", ONE_FAULT)
def test_one_fault_one_refusal(fault):
    refusals = set()
    for call in ONE_FAULT[fault]:
        with pytest.raises(Exception) as raised:  # noqa: PT011 (compared below)
            call()
        refusals.add((type(raised.value), str(raised.value)))
    assert len(refusals) == 1, refusals
