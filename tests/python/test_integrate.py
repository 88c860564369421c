"""quorix.integrate: the n-point Gauss–Legendre sum, chunk by chunk."""

import cmath
import functools
import math
import operator
import os
import signal
import sys
import threading

import numpy as np
import pytest
import scipy.integrate
from integrands import CASES, vector_valued

import quorix
from quorix import _ext


def whole_rule_on(a, b, n, correctly_rounded=True):
    """Nodes and weights of the whole rule on [a, b], made at once."""
    phi, w = np.empty(n), np.empty(n)
    _ext.legendre_end_angles_into(n, 0, phi, w, correctly_rounded)
    return _ext.map_end_angles(phi, n // 2, w, a, b)


def runge(t):
    return 1.0 / (1.0 + t * t)


# Orders with the middle of the rule, where the end angles change sides,
# inside a chunk, on a chunk boundary, or in a last short chunk; tabulated
# and formula orders; the rule in one chunk; reversed bounds.
@pytest.mark.parametrize(
    "n, chunk, a, b",
    [
        (1, None, 0.0, 1.0),
        (7, 3, 0.0, 1.0),
        (8, 4, 0.0, 1.0),
        (9, 4, -1.0, 1.0),
        (100, 33, 0.0, 3.0),
        (101, 10, 1.0, -2.0),
        (1001, 500, 0.0, 1.0),
        (1001, 7, -3.0, 5.0),
        (1000, 2000, 0.0, 1.0),
        (20000, 2**12, 0.0, 1.0),
    ],
)
@pytest.mark.parametrize("correctly_rounded", [True, False])
def test_chunks_are_slices_of_the_whole_rule(n, chunk, a, b, correctly_rounded):
    """Each chunk's sum is the pairwise sum over those elements of the whole
    rule on [a, b], and the chunks' sums are added correctly rounded."""
    t, w = whole_rule_on(a, b, n, correctly_rounded)
    size = n if chunk is None else chunk
    sums = [float(np.sum(w[i : i + size] * runge(t[i : i + size]))) for i in range(0, n, size)]
    value = quorix.integrate(runge, a, b, n, chunk=chunk, correctly_rounded=correctly_rounded)
    assert value == math.fsum(sums)


def test_many_chunks_lose_nothing():
    """With one node a chunk the result is the correctly rounded sum of all
    the weighted values, where a running sum is several ulp off: for one
    value a node, element by element for vector values, and part by part
    for complex ones."""
    n = 200
    t, w = whole_rule_on(0.0, 1.0, n)
    terms = (w * np.exp(t)).tolist()
    assert functools.reduce(operator.add, terms) != math.fsum(terms)  # the case has teeth
    assert quorix.integrate(np.exp, 0.0, 1.0, n, chunk=1) == math.fsum(terms)
    exact = [math.fsum(row) for row in (w * vector_valued(t)).tolist()]
    assert quorix.integrate(vector_valued, 0.0, 1.0, n, chunk=1).tolist() == exact
    spiral = quorix.integrate(lambda x: np.cos(x) + 1j * x**2, 0.0, 1.0, n, chunk=1)
    assert (spiral.real, spiral.imag) == (exact[0], exact[1])


@pytest.mark.parametrize("func, a, b, args, n", CASES)
@pytest.mark.parametrize("chunk", [None, 4])
def test_fixed_quads_conventions(func, a, b, args, n, chunk):
    """Values of any shape along the last axis, complex values, extra
    arguments and complex bounds, as scipy.integrate.fixed_quad takes them,
    in one chunk and across chunks (some cut through the middle of the
    rule, where the end angles change sides)."""
    value = quorix.integrate(func, a, b, n, args=args, chunk=chunk)
    scipys, _ = scipy.integrate.fixed_quad(func, a, b, args=args, n=n)
    assert np.shape(value) == np.shape(scipys)
    assert np.iscomplexobj(value) == np.iscomplexobj(scipys)
    np.testing.assert_allclose(value, scipys, rtol=1e-14, atol=1e-15)


def test_func_may_keep_its_nodes():
    """Each chunk's nodes are an array of their own: the arrays func kept
    still hold their chunk's nodes after the later chunks (one buffer used
    again would hold the last chunk's)."""
    kept = []

    def keep(x):
        kept.append(x)
        return np.cos(x)

    quorix.integrate(keep, 0.0, 1.0, 10, chunk=3)
    t, _ = whole_rule_on(0.0, 1.0, 10)
    assert [x.tolist() for x in kept] == [t[i : i + 3].tolist() for i in range(0, 10, 3)]


# The rules have converged for these integrands: what is left is rounding,
# a few ulp of the closed form.
@pytest.mark.parametrize(
    "func, a, b, n, chunk, exact",
    [
        (np.exp, 0.0, 1.0, 20, None, math.e - 1),
        (runge, 0.0, 1.0, 100, None, math.pi / 4),
        (runge, 1.0, 0.0, 100, None, -math.pi / 4),
        (np.cos, -1.0, 1.0, 10**6, 2**17, 2 * math.sin(1.0)),
        (lambda t: np.exp(-t), 0.0, 40.0, 10**5 + 1, 10**4, -math.expm1(-40.0)),
        # Degree 2n - 1 = 9 with n = 5: exact but for rounding.
        (lambda t: t**9 - 3 * t**4, 0.0, 2.0, 5, None, 2.0**10 / 10 - 3 * 2.0**5 / 5),
        (np.exp, 0.5, 0.5, 10, None, 0.0),
        # Along segments of the complex plane.
        (np.exp, 1j, -2 - 1j, 30, 7, cmath.exp(-2 - 1j) - cmath.exp(1j)),
        (np.sin, 0.0, np.complex128(1 + 5j), 60, 16, 1 - cmath.cos(1 + 5j)),
    ],
    ids=[
        "exp-tabulated",
        "runge",
        "reversed",
        "cos-1e6",
        "exp-decay",
        "degree-9",
        "empty-interval",
        "exp-segment",
        "sin-segment",
    ],
)
def test_closed_forms(func, a, b, n, chunk, exact):
    value = quorix.integrate(func, a, b, n, chunk=chunk)
    assert abs(value - exact) <= 4 * math.ulp(abs(exact))


@pytest.mark.parametrize(
    "func, b, expected",
    [
        (lambda t: np.where(t < 0.5, -np.inf, np.inf), 1.0, "nan"),  # -inf and inf in the two chunks
        (lambda t: np.where(t < 0.2, np.inf, 1.0), 1.0, "inf"),
        (lambda t: np.where(t > 0.9, np.nan, 1.0), 1.0, "nan"),
        # Two finite chunk sums of 1.5e308 whose sum is beyond the doubles.
        (lambda t: np.full_like(t, 1e308), 3.0, "inf"),
    ],
    ids=["inf-minus-inf", "inf", "nan", "overflow"],
)
def test_non_finite_values_give_the_ieee_result(func, b, expected):
    assert str(quorix.integrate(func, 0.0, b, 10, chunk=5)) == expected


def test_progress_bar_counts_the_nodes(capsys):
    value = quorix.integrate(np.exp, 0.0, 1.0, 300_000, chunk=100_000, progress=True)
    assert value == quorix.integrate(np.exp, 0.0, 1.0, 300_000, chunk=100_000)
    shown = capsys.readouterr().err
    assert "quorix.integrate" in shown and "100%" in shown and "300k/300k" in shown


def test_without_tqdm_a_progress_bar_is_a_warning(monkeypatch):
    monkeypatch.setitem(sys.modules, "tqdm", None)
    monkeypatch.setitem(sys.modules, "tqdm.auto", None)
    with pytest.warns(UserWarning, match=r"quorix\[progress\]"):
        value = quorix.integrate(np.exp, 0.0, 1.0, 30, progress=True)
    assert value == quorix.integrate(np.exp, 0.0, 1.0, 30)


@pytest.fixture
def ctrl_c_raises():
    """SIGINT raising KeyboardInterrupt, as in an interactive session: a
    process started in the background by a shell inherits it ignored."""
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    yield
    signal.signal(signal.SIGINT, previous)


@pytest.mark.timeout(120)
@pytest.mark.parametrize("progress", [False, True], ids=["plain", "progress-bar"])
def test_ctrl_c_stops_between_chunks(ctrl_c_raises, progress, capsys):
    """SIGINT from elsewhere, as a terminal sends it, while an integration
    that would run for days is in its chunks: KeyboardInterrupt comes out,
    the bar is closed, and the next integration runs as ever."""
    chunks_done = []
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))

    def func(t):
        if not chunks_done:
            timer.start()
        chunks_done.append(len(t))
        return np.cos(t)

    try:
        with pytest.raises(KeyboardInterrupt):
            quorix.integrate(func, 0.0, 1.0, 10**15, chunk=10**4, progress=progress)
    finally:
        timer.cancel()
    assert all(count == 10**4 for count in chunks_done)
    if progress:
        from tqdm import tqdm

        assert not tqdm._instances, "the progress bar was left open"
    capsys.readouterr()
    assert quorix.integrate(np.exp, 0.0, 1.0, 20) == pytest.approx(math.e - 1, rel=1e-15)
