"""The QuadPair type: construction, read-only fields, x(), repr, help texts,
objects made without __init__, and the refusal to be pickled or copied."""

import copy
import math
import pickle

import pytest

from _quorix import GLPair, QuadPair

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


class DerivedPair(QuadPair):
    pass


# Ways to get an object without running __init__. Each must hold the values
# of QuadPair(), never what the allocator left in its memory.
@pytest.mark.parametrize(
    "make",
    [
        lambda: QuadPair.__new__(QuadPair),
        lambda: QuadPair.__mro__[1].__new__(QuadPair),  # pybind11's base type
        lambda: DerivedPair.__new__(DerivedPair),
    ],
    ids=["QuadPair.__new__", "base-type-__new__", "subclass-__new__"],
)
def test_made_without_init_holds_the_default_values(make):
    pair = make()
    assert (pair.theta.hex(), pair.weight.hex(), pair.x()) == ((0.0).hex(), (0.0).hex(), 1.0)
    assert repr(pair) == "<QuadPair theta=0.000000, weight=0.000000>"


# Every way to pickle or copy a pair: QuadPair has no pickled form, and each
# raises the same TypeError (left to copyreg, protocols 0 and 1 and
# __reduce__ would end the process).
COPY_PATHS = {
    f"pickle-protocol-{protocol}": lambda p, protocol=protocol: pickle.dumps(p, protocol)
    for protocol in range(6)
}
COPY_PATHS |= {
    f"__reduce_ex__({protocol})": lambda p, protocol=protocol: p.__reduce_ex__(protocol)
    for protocol in range(6)
}
COPY_PATHS |= {
    "__reduce__": lambda p: p.__reduce__(),
    "copy.copy": copy.copy,
    "copy.deepcopy": copy.deepcopy,
}


@pytest.mark.parametrize("path", COPY_PATHS, ids=list(COPY_PATHS))
@pytest.mark.parametrize(
    "pair", [lambda: QuadPair(0.5, 0.25), lambda: GLPair(10, 1)], ids=["constructed", "from-GLPair"]
)
def test_pickling_and_copying_raise_type_error(path, pair):
    with pytest.raises(TypeError, match=r"^cannot pickle '_quorix\.QuadPair' object$"):
        COPY_PATHS[path](pair())
