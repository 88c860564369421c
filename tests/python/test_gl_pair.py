"""The module function GLPair: results, argument conversion, domain errors."""

import re

import numpy as np
import pytest

from _quorix import GLPair, QuadPair

INT = "typing.SupportsInt | typing.SupportsIndex"


def test_help_text():
    assert GLPair.__doc__ == (
        f"GLPair(n: {INT}, k: {INT}) -> _quorix.QuadPair\n"
        "\n"
        "\n"
        "Return the *k*-th Gauss\u2013Legendre node/weight pair for *n* points.\n"
        "\n"
        "Parameters\n"
        "----------\n"
        "n : int\n"
        "    Quadrature order (number of nodes).\n"
        "k : int\n"
        "    1-based index of the desired node (1 \u2264 k \u2264 n).\n"
        "\n"
        "Returns\n"
        "-------\n"
        "QuadPair\n"
        "\n"
    )


# Worked values of the library, to the bit: the tables (5, 3), the first
# computed order (101, 1), and reflection about pi/2 at n = 1000.
@pytest.mark.parametrize(
    "n, k, theta, weight",
    [
        (5, 3, 1.5707963267948966, 0.5688888888888889),
        (101, 1, 0.02369276681165102, 0.0007202317064018636),
        (1000, 1, 0.002403623645771929, 7.41333841643207e-06),
        (1000, 1000, 3.139189029944021, 7.41333841643207e-06),
        (1000, 500, 1.5692263156698176, 0.003140018380182868),
        (1000, 501, 1.5723663379199755, 0.003140018380182868),
    ],
)
def test_worked_values(n, k, theta, weight):
    pair = GLPair(n, k)
    assert type(pair) is QuadPair
    assert (pair.theta, pair.weight) == (theta, weight)


class Seven:
    """A number that is not an int but converts to one losslessly."""

    def __index__(self):
        return 7


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((), {"n": 1000, "k": 7}),
        ((), {"k": 7, "n": 1000}),
        ((1000,), {"k": 7}),
        ((np.uint64(1000), np.int16(7)), {}),
        ((1000, Seven()), {}),
    ],
    ids=["keywords", "keywords-reversed", "mixed", "numpy-ints", "index-protocol"],
)
def test_argument_forms_agree(args, kwargs):
    reference = GLPair(1000, 7)
    pair = GLPair(*args, **kwargs)
    assert (pair.theta, pair.weight) == (reference.theta, reference.weight)


@pytest.mark.parametrize(
    "bad",
    [-1, 2.0, np.float64(2.0), 2**64, "5", None],
    ids=["negative", "float", "float-subclass", "2**64", "string", "none"],
)
@pytest.mark.parametrize("position", ["n", "k"])
def test_unconvertible_arguments_raise_type_error(bad, position):
    args = {"n": 5, "k": 1, position: bad}
    with pytest.raises(TypeError):
        GLPair(**args)


def test_wrong_argument_count_raises_type_error():
    with pytest.raises(TypeError):
        GLPair(5)
    with pytest.raises(TypeError):
        GLPair(5, 1, 1)


# These convert (all fit in 64 unsigned bits) and reach the library, which
# refuses them; the binding adds no check of its own.
@pytest.mark.parametrize(
    "n, k",
    [(0, 1), (5, 0), (5, 6), (2**53, 1), (2**64 - 1, 2**64 - 1)],
)
def test_out_of_domain_arguments_raise_value_error(n, k):
    with pytest.raises(ValueError) as failure:
        GLPair(n, k)
    message = str(failure.value)
    assert re.search(rf"\bn\b\D*\b{n}\b", message), message
    assert re.search(rf"\bk\b\D*\b{k}\b", message), message


def test_each_call_returns_a_new_object():
    first, second = GLPair(1000, 7), GLPair(1000, 7)
    assert first is not second
    assert first != second  # no comparison of its own: identity
    assert (first.theta, first.weight) == (second.theta, second.weight)
