"""The QuadPair type: construction, read-only fields, x(), repr, help texts."""

import math

import pytest

from _quorix import QuadPair

EN_DASH = "\u2013"

FLOAT = "typing.SupportsFloat | typing.SupportsIndex"


@pytest.mark.parametrize(
    "member, text",
    [
        (
            QuadPair,
            "\nA single Gauss" + EN_DASH + "Legendre node/weight pair.\n"
            "\n"
            "Attributes\n"
            "----------\n"
            "theta : float   " + EN_DASH + " angle in radians  (0 <= theta <= pi)\n"
            "weight: float   " + EN_DASH + " quadrature weight\n",
        ),
        (
            QuadPair.__init__,
            "__init__(*args, **kwargs)\n"
            "Overloaded function.\n"
            "\n"
            f"1. __init__(self: _quorix.QuadPair, theta: {FLOAT}, weight: {FLOAT}) -> None\n"
            "\n"
            "Create a QuadPair from (theta, weight).\n"
            "\n"
            "2. __init__(self: _quorix.QuadPair) -> None\n",
        ),
        (QuadPair.theta, "Angle theta of the node (radians)."),
        (QuadPair.weight, "Quadrature weight for this node."),
        (
            QuadPair.x,
            "x(self: _quorix.QuadPair) -> float\n\nReturn cos(theta): the node mapped to x-space.\n",
        ),
        (QuadPair.__repr__, "__repr__(self: _quorix.QuadPair) -> str\n"),
    ],
    ids=["class", "__init__", "theta", "weight", "x", "__repr__"],
)
def test_help_text(member, text):
    assert member.__doc__ == text


def test_type_identity():
    assert (QuadPair.__name__, QuadPair.__module__) == ("QuadPair", "_quorix")


@pytest.mark.parametrize(
    "args, kwargs, theta, weight",
    [
        ((0.5, 0.25), {}, 0.5, 0.25),
        ((), {"weight": 0.25, "theta": 0.5}, 0.5, 0.25),
        ((0.5,), {"weight": 0.25}, 0.5, 0.25),
        ((1, 2), {}, 1.0, 2.0),
        ((-0.0, math.inf), {}, -0.0, math.inf),
    ],
    ids=["positional", "keywords-weight-first", "mixed", "ints", "signed-zero-inf"],
)
def test_construction_stores_values_unchanged(args, kwargs, theta, weight):
    pair = QuadPair(*args, **kwargs)
    assert type(pair.theta) is float and type(pair.weight) is float
    # Compare the bits, so that -0.0 is not taken for 0.0.
    assert (pair.theta.hex(), pair.weight.hex()) == (theta.hex(), weight.hex())


def test_default_construction_holds_positive_zeros():
    pair = QuadPair()
    assert (pair.theta.hex(), pair.weight.hex()) == ((0.0).hex(), (0.0).hex())
    assert pair.x() == 1.0
    assert repr(pair) == "<QuadPair theta=0.000000, weight=0.000000>"


@pytest.mark.parametrize("theta", [0.5, math.pi / 2, 3.0])
def test_x_is_cos_theta(theta):
    assert QuadPair(theta, 1.0).x() == math.cos(theta)


def test_x_of_the_double_half_pi_is_not_zero():
    assert QuadPair(1.5707963267948966, 1.0).x() == 6.123233995736766e-17


@pytest.mark.parametrize("field", ["theta", "weight"])
@pytest.mark.parametrize(
    "change",
    [lambda pair, field: setattr(pair, field, 9.0), lambda pair, field: delattr(pair, field)],
    ids=["assign", "delete"],
)
def test_fields_are_read_only(field, change):
    pair = QuadPair(0.5, 0.25)
    with pytest.raises(AttributeError):
        change(pair, field)
    assert (pair.theta, pair.weight) == (0.5, 0.25)


@pytest.mark.parametrize(
    "theta, weight, text",
    [
        (math.pi, 0.5, "<QuadPair theta=3.141593, weight=0.500000>"),
        (1e-7, 1e-7, "<QuadPair theta=0.000000, weight=0.000000>"),
        (-0.5, 2.6e-6, "<QuadPair theta=-0.500000, weight=0.000003>"),
        (1e20, 1, "<QuadPair theta=100000000000000000000.000000, weight=1.000000>"),
    ],
    ids=["pi-half", "tiny", "negative-rounded", "large-no-exponent"],
)
def test_repr_and_str(theta, weight, text):
    pair = QuadPair(theta, weight)
    assert repr(pair) == text
    assert str(pair) == text
