"""The module function GLPair: its help text, results and calling forms."""

import pytest

from low_level import require_quorix

_quorix = require_quorix()
GLPair, QuadPair = _quorix.GLPair, _quorix.QuadPair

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


# Keywords and positions alike; the conversion of each argument, and the
# arguments refused, are rows of test_bad_input.py.
@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((), {"n": 1000, "k": 7}),
        ((), {"k": 7, "n": 1000}),
        ((1000,), {"k": 7}),
    ],
    ids=["keywords", "keywords-reversed", "mixed"],
)
def test_argument_forms_agree(args, kwargs):
    reference = GLPair(1000, 7)
    pair = GLPair(*args, **kwargs)
    assert (pair.theta, pair.weight) == (reference.theta, reference.weight)


def test_each_call_returns_a_new_object():
    first, second = GLPair(1000, 7), GLPair(1000, 7)
    assert first is not second
    assert first != second  # no comparison of its own: identity
    assert (first.theta, first.weight) == (second.theta, second.weight)
