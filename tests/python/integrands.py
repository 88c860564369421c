"""Integrands in the shapes scipy.integrate.fixed_quad takes, for the tests
of quorix.fixed_quad and quorix.integrate."""

import math

import numpy as np


def vector_valued(x):
    return np.array([np.cos(x), x**2, np.exp(-x)])


def matrix_valued(x, scale):
    return scale * np.array([[np.cos(x), np.sin(x)], [x, np.ones_like(x)]])


# (func, a, b, args, n): scalar, vector- and matrix-valued along the last
# axis, complex values, a constant that ignores x, extra arguments, a
# reversed interval, and complex bounds (the integral along the segment):
# NumPy's and Python's complex types, a purely imaginary segment, one
# complex and one real bound, a vector-valued integrand on a segment.
CASES = [
    (np.cos, 0.0, 1.0, (), 5),
    (np.exp, -2.0, 3.0, (), 20),
    (vector_valued, 0.0, 2.0, (), 12),
    (matrix_valued, -1.0, 0.5, (3.0,), 9),
    (lambda x: np.exp(1j * x), 0.0, math.pi, (), 30),
    (lambda x: 2.5, 1.0, 4.0, (), 3),
    (np.sin, 3.0, -1.0, (), 15),
    (lambda x, p: x**p, 0, 2, (4,), 3),
    (np.sin, 0, np.complex128(1 + 5j), (), 20),
    (np.exp, 1j, -2 - 1j, (), 25),
    (lambda x: 1 / (1 + x * x), 0.0, 3j / 4, (), 40),
    (lambda x: x**2, np.complex64(2), 1.0, (), 4),
    (vector_valued, 1 + 1j, 2.0, (), 11),
]
