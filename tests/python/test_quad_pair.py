"""The QuadPair types, _quorix's and the package's (quorix.QuadPair, which the
package returns without _quorix): construction, read-only fields, x(),
repr, help texts, objects made without __init__, and the refusal to be
pickled or copied."""

import copy
import math
import pickle
from typing import NamedTuple

import pytest

import quorix
from low_level import _quorix, needs_quorix

EN_DASH = "\u2013"

FLOAT = "typing.SupportsFloat | typing.SupportsIndex"


class PairType(NamedTuple):
    cls: type
    name: str  # as its messages name it
    from_library: object  # a pair that a rule function returns


def quorix_pair_type():
    return PairType(_quorix.QuadPair, "_quorix.QuadPair", lambda: _quorix.GLPair(10, 1))


def package_pair_type():
    return PairType(quorix.QuadPair, "quorix.QuadPair", lambda: quorix.LobattoPair(10, 2))


# Both classes where the interpreter has _quorix, the package's alone elsewhere.
@pytest.fixture(
    params=[
        pytest.param(quorix_pair_type, marks=needs_quorix, id="_quorix"),
        pytest.param(package_pair_type, id="quorix"),
    ]
)
def pair_type(request):
    return request.param()


@needs_quorix
@pytest.mark.parametrize(
    "member, text",
    [
        (
            None,
            "\nA single Gauss" + EN_DASH + "Legendre node/weight pair.\n"
            "\n"
            "Attributes\n"
            "----------\n"
            "theta : float   " + EN_DASH + " angle in radians  (0 <= theta <= pi)\n"
            "weight: float   " + EN_DASH + " quadrature weight\n",
        ),
        (
            "__init__",
            "__init__(*args, **kwargs)\n"
            "Overloaded function.\n"
            "\n"
            f"1. __init__(self: _quorix.QuadPair, theta: {FLOAT}, weight: {FLOAT}) -> None\n"
            "\n"
            "Create a QuadPair from (theta, weight).\n"
            "\n"
            "2. __init__(self: _quorix.QuadPair) -> None\n",
        ),
        ("theta", "Angle theta of the node (radians)."),
        ("weight", "Quadrature weight for this node."),
        ("x", "x(self: _quorix.QuadPair) -> float\n\nReturn cos(theta): the node mapped to x-space.\n"),
        ("__repr__", "__repr__(self: _quorix.QuadPair) -> str\n"),
    ],
    ids=["class", "__init__", "theta", "weight", "x", "__repr__"],
)
def test_help_text(member, text):
    cls = _quorix.QuadPair
    assert (cls if member is None else getattr(cls, member)).__doc__ == text


@needs_quorix
def test_type_identity():
    assert (_quorix.QuadPair.__name__, _quorix.QuadPair.__module__) == ("QuadPair", "_quorix")


def test_the_package_returns_its_own_class():
    assert type(quorix.LobattoPair(5, 2)) is quorix.QuadPair
    assert type(quorix.RadauPair(5, 2)) is quorix.QuadPair
    if _quorix is not None:
        assert quorix.QuadPair is not _quorix.QuadPair
        assert type(_quorix.GLPair(5, 2)) is _quorix.QuadPair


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
def test_construction_stores_values_unchanged(pair_type, args, kwargs, theta, weight):
    QuadPair = pair_type.cls
    pair = QuadPair(*args, **kwargs)
    assert type(pair.theta) is float and type(pair.weight) is float
    # Compare the bits, so that -0.0 is not taken for 0.0.
    assert (pair.theta.hex(), pair.weight.hex()) == (theta.hex(), weight.hex())


def test_default_construction_holds_positive_zeros(pair_type):
    QuadPair = pair_type.cls
    pair = QuadPair()
    assert (pair.theta.hex(), pair.weight.hex()) == ((0.0).hex(), (0.0).hex())
    assert pair.x() == 1.0
    assert repr(pair) == "<QuadPair theta=0.000000, weight=0.000000>"


@pytest.mark.parametrize("theta", [0.5, math.pi / 2, 3.0])
def test_x_is_cos_theta(pair_type, theta):
    QuadPair = pair_type.cls
    assert QuadPair(theta, 1.0).x() == math.cos(theta)


def test_x_of_the_double_half_pi_is_not_zero(pair_type):
    QuadPair = pair_type.cls
    assert QuadPair(1.5707963267948966, 1.0).x() == 6.123233995736766e-17


@pytest.mark.parametrize("field", ["theta", "weight"])
@pytest.mark.parametrize(
    "change",
    [lambda pair, field: setattr(pair, field, 9.0), lambda pair, field: delattr(pair, field)],
    ids=["assign", "delete"],
)
def test_fields_are_read_only(pair_type, field, change):
    QuadPair = pair_type.cls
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
def test_repr_and_str(pair_type, theta, weight, text):
    QuadPair = pair_type.cls
    pair = QuadPair(theta, weight)
    assert repr(pair) == text
    assert str(pair) == text


# Ways to get an object without running __init__. Each must hold the values
# of QuadPair(), never what the allocator left in its memory.
@pytest.mark.parametrize(
    "make",
    [
        lambda cls: cls.__new__(cls),
        lambda cls: cls.__mro__[1].__new__(cls),  # pybind11's base type
        lambda cls: (derived := type("DerivedPair", (cls,), {})).__new__(derived),
    ],
    ids=["QuadPair.__new__", "base-type-__new__", "subclass-__new__"],
)
def test_made_without_init_holds_the_default_values(pair_type, make):
    pair = make(pair_type.cls)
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
@pytest.mark.parametrize("made", ["constructed", "from-library"])
def test_pickling_and_copying_raise_type_error(pair_type, path, made):
    pair = pair_type.cls(0.5, 0.25) if made == "constructed" else pair_type.from_library()
    with pytest.raises(TypeError, match=f"^cannot pickle '{pair_type.name}' object$"):
        COPY_PATHS[path](pair)
