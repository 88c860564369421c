"""The SciPy drop-ins of the Jacobi, Gegenbauer, Hermite and Laguerre
families against SciPy itself: the shapes and dtypes of what they return,
mu, the orders and parameters each takes or refuses with the exception type
SciPy raises, the values where SciPy's are accurate (small orders, moderate
parameters), and a ValueError for the arguments SciPy answers with NaN or
infinities. Their accuracy against the high-precision reference is in
test_family_rules.py."""

import fractions
import math
import warnings

import numpy as np
import pytest
import scipy.special
from scipy_orders import ORDERS

import quorix
from integer_like import Index

# One row per function and parameters of interest, the order first.
DROP_INS = [
    ("roots_jacobi", (0.9, -0.1)),
    ("roots_jacobi", (3.0, 7.0)),
    ("roots_jacobi", (-0.5, 0.5)),
    # SciPy hands these two to roots_legendre and roots_gegenbauer.
    ("roots_jacobi", (0.0, 0.0)),
    ("roots_jacobi", (2.5, 2.5)),
    ("roots_sh_jacobi", (2.5, 1.5)),
    ("roots_sh_jacobi", (1.0, 0.25)),
    ("roots_gegenbauer", (1.5,)),
    # lambda = 0: the Chebyshev rule of the first kind, in SciPy too.
    ("roots_gegenbauer", (0.0,)),
    ("roots_gegenbauer", (-0.25,)),
    ("roots_hermite", ()),
    ("roots_hermitenorm", ()),
    ("roots_laguerre", ()),
    ("roots_genlaguerre", (0.5,)),
    ("roots_genlaguerre", (-0.75,)),
]
DROP_IN_IDS = [f"{name}{parameters}" for name, parameters in DROP_INS]


@pytest.mark.parametrize("name, parameters", DROP_INS, ids=DROP_IN_IDS)
@pytest.mark.parametrize("mu", [False, True])
@pytest.mark.parametrize("n", [1, 2, 7, 40])
def test_same_result_as_scipy(name, parameters, mu, n):
    mine = getattr(quorix, name)(n, *parameters, mu=mu)
    scipys = getattr(scipy.special, name)(n, *parameters, mu=mu)
    assert len(mine) == len(scipys)
    for a, b in zip(mine[:2], scipys[:2], strict=True):
        assert type(a) is np.ndarray and a.dtype == b.dtype and a.shape == b.shape
    # Loosely: SciPy's Jacobi weights are off by up to 1e-10 at such orders
    # (the reference decides, test_family_rules.py); what this catches is a
    # parameter given to the wrong end, a wrong scale or a wrong order.
    np.testing.assert_allclose(mine[0], scipys[0], rtol=1e-12, atol=1e-14)
    np.testing.assert_allclose(mine[1], scipys[1], rtol=1e-9, atol=0)
    if mu:
        # Always a NumPy float64 (SciPy gives a Python float for the cases it
        # hands to its Legendre and Chebyshev functions), the nearest double
        # to the mass, which SciPy's formulas miss by an ulp or two.
        assert type(mine[2]) is np.float64
        assert math.isclose(mine[2], scipys[2], rel_tol=1e-14)


# The first row of each function.
FUNCTIONS = list(dict(DROP_INS).items())


@pytest.mark.parametrize("name, parameters", FUNCTIONS, ids=[name for name, _ in FUNCTIONS])
@pytest.mark.parametrize("n", ORDERS, ids=[f"{type(n).__name__}:{n!r}" for n in ORDERS])
def test_orders_meet_what_they_meet_in_scipy(name, parameters, n):
    try:
        expected = getattr(scipy.special, name)(n, *parameters)
    except Exception as error:  # the type is what is compared
        with pytest.raises(Exception) as raised:  # noqa: B017
            getattr(quorix, name)(n, *parameters)
        assert type(raised.value) is type(error)
    else:
        got = getattr(quorix, name)(n, *parameters)
        assert len(got) == len(expected)
        assert np.shape(got[0]) == np.shape(expected[0])


# Each parameter of each function, given a value; the others hold values
# that SciPy and Quorix both take.
PARAMETERS = {
    "roots_jacobi alpha": lambda f, v: f(3, v, 0.25),
    "roots_jacobi beta": lambda f, v: f(3, 0.25, v),
    "roots_sh_jacobi p1": lambda f, v: f(3, v, 0.5),
    "roots_sh_jacobi q1": lambda f, v: f(3, 2.5, v),
    "roots_gegenbauer alpha": lambda f, v: f(3, v),
    "roots_genlaguerre alpha": lambda f, v: f(3, v),
}
# Values with one outcome in SciPy and in Quorix: taken (as the double
# nearest), or refused with the same exception type.
SHARED_OUTCOMES = [
    0.5,
    np.float32(0.5),
    np.array(0.5),
    True,
    np.int64(1),
    -1.5,
    -1,
    math.nan,
    -math.inf,
    "1",
    b"1",
    None,
    1 + 0j,
    [0.5],
    Index(1),
]


# (Laguerre's alpha = -1 is not shared: SciPy returns NaN for it, below.)
PARAMETER_VALUES = [
    (parameter, value)
    for parameter in PARAMETERS
    for value in SHARED_OUTCOMES
    if not (parameter == "roots_genlaguerre alpha" and isinstance(value, int) and value == -1)
]


@pytest.mark.parametrize(
    "parameter, value", PARAMETER_VALUES, ids=[f"{p}={type(v).__name__}:{v!r}" for p, v in PARAMETER_VALUES]
)
def test_parameters_meet_what_they_meet_in_scipy(parameter, value):
    name = parameter.split()[0]
    call = PARAMETERS[parameter]
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            expected = call(getattr(scipy.special, name), value)
    except Exception as error:  # the type is what is compared
        with pytest.raises(Exception) as raised:  # noqa: B017
            call(getattr(quorix, name), value)
        assert type(raised.value) is type(error)
    else:
        got = call(getattr(quorix, name), value)
        np.testing.assert_allclose(got[0], expected[0], rtol=1e-12, atol=1e-14)


# Arguments for which SciPy returns NaN or infinite values, or raises only
# by accident of its formulas (a warning turned error, an overflow): the
# weight is not integrable, or a parameter is not a number.
GARBAGE_IN_SCIPY = [
    ("roots_genlaguerre", (3, -1.0)),
    ("roots_genlaguerre", (3, math.inf)),
    ("roots_gegenbauer", (3, -0.5)),
    ("roots_gegenbauer", (3, math.inf)),
    ("roots_jacobi", (3, math.inf, 0.5)),
    ("roots_jacobi", (3, 0.5, math.inf)),
    ("roots_sh_jacobi", (3, math.inf, 1.0)),
    ("roots_sh_jacobi", (3, 2.0, math.inf)),
]


@pytest.mark.parametrize("name, arguments", GARBAGE_IN_SCIPY, ids=[f"{n}{a}" for n, a in GARBAGE_IN_SCIPY])
def test_where_scipy_returns_garbage_a_value_error(name, arguments):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        try:
            x, w, mu = getattr(scipy.special, name)(*arguments, mu=True)
        except ValueError, OverflowError, TypeError:
            pass
        else:
            assert not (np.isfinite(x).all() and np.isfinite(w).all() and np.isfinite(mu))
    with pytest.raises(ValueError, match="must be"):
        getattr(quorix, name)(*arguments)


@pytest.mark.parametrize(
    "call",
    [
        lambda: quorix.roots_jacobi(5, fractions.Fraction(1, 2), 0.25),
        lambda: quorix.roots_gegenbauer(5, fractions.Fraction(3, 2)),
        lambda: quorix.roots_genlaguerre(5, fractions.Fraction(1, 2)),
    ],
)
def test_a_fraction_is_a_real_number(call):
    # SciPy refuses it (its Beta and Gamma ufuncs have no loop for objects);
    # here it is the double nearest, like any other real number.
    x, w = call()
    assert x.shape == w.shape == (5,)


# Two faults in one call: SciPy checks the order first, but for
# roots_sh_jacobi the parameters first; the exception is the first one's.
TWO_FAULTS = [
    ("roots_jacobi", ("5", -2.0, 0.5)),
    ("roots_jacobi", (0, "a", 0.5)),
    ("roots_sh_jacobi", ("5", 1.0, 2.0)),
    ("roots_sh_jacobi", (0, "2", 1.0)),
    ("roots_gegenbauer", (2.5, -1.0)),
    ("roots_genlaguerre", (None, -2.0)),
    ("roots_genlaguerre", (0, "a")),
]


@pytest.mark.parametrize("name, arguments", TWO_FAULTS, ids=[f"{n}{a}" for n, a in TWO_FAULTS])
def test_two_faults_meet_what_they_meet_in_scipy(name, arguments):
    with pytest.raises(Exception) as expected:  # noqa: B017 (the type is compared)
        getattr(scipy.special, name)(*arguments)
    with pytest.raises(Exception) as raised:  # noqa: B017
        getattr(quorix, name)(*arguments)
    assert type(raised.value) is type(expected.value)
