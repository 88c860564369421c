"""QUORIX_ISA caps the instruction set of every vector kernel in the
processes it is set for (docs/dev/isa-dispatch.md): each value gives the
rules of the unset variable bit for bit, whole rules of every family, the
correctly rounded rule, Jacobi rules (whose node runs without fused
multiply-adds under two_lanes) and a batch of single nodes of mixed orders, in a
child process started with it. An unknown value is ignored with one line
on standard error (once by each copy of the library in the process:
_quorix and quorix._ext each hold one)."""

import os
import subprocess
import sys

import pytest

# The digest of rules that run every vector kernel: orders above the tables,
# odd and even, slices that start inside a vector.
SCRIPT = """
import hashlib
import numpy as np
import quorix

digest = hashlib.sha256()
def add(*arrays):
    for a in arrays:
        digest.update(np.ascontiguousarray(a).tobytes())

add(*quorix.roots_legendre(100001))
add(*quorix.legendre_angles(4097))
add(*quorix.roots_legendre(20001, correctly_rounded=True))
add(*quorix.gauss_radau(30001))
add(*quorix.gauss_radau(30000, fixed="right"))
add(*quorix.gauss_lobatto(10001))
add(*quorix.rule_slice(1000001, 499993, 517))
add(*quorix.gauss_laguerre(20001, alpha=30.0))
add(*quorix.gauss_laguerre(20001, alpha=-0.9, log_weights=True))
add(*quorix.roots_jacobi(30001, 0.9, -0.1))
add(*quorix.jacobi_angles(20001, 3.0, 3.0, log_weights=True))
add(*quorix.jacobi_angles(5000, 200.0, 0.5))
add(*quorix.jacobi_angles(2300, 200.0, 0.5, log_weights=True))
rng = np.random.default_rng(20)
n = rng.integers(101, 2**40, 3000, dtype=np.uint64)
k = 1 + (rng.integers(0, 2**62, 3000, dtype=np.uint64) % n)
add(*quorix.gl_pair(n, k))
print(digest.hexdigest())
"""


def run(value):
    env = dict(os.environ)
    env.pop("QUORIX_ISA", None)
    if value is not None:
        env["QUORIX_ISA"] = value
    return subprocess.run(
        [sys.executable, "-c", SCRIPT], env=env, capture_output=True, text=True, timeout=300, check=True
    )


@pytest.fixture(scope="module")
def unset():
    return run(None).stdout


@pytest.mark.parametrize("value", ["two_lanes", "avx2", "avx512"])
def test_every_cap_gives_the_same_bits(unset, value):
    child = run(value)
    assert child.stdout == unset
    assert child.stderr == ""


def test_an_unknown_value_is_reported_and_ignored(unset):
    child = run("AVX2")
    assert child.stdout == unset
    lines = child.stderr.splitlines()
    assert lines
    assert set(lines) == {"quorix: QUORIX_ISA=AVX2 is none of two_lanes, avx2, avx512; ignored"}
