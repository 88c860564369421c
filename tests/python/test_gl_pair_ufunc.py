"""quorix.gl_pair: the ufunc of GLPair, element by element."""

import pydoc
import re

import numpy as np
import pytest

import low_level
import quorix

# Tables (5), the first computed order (101), mirror images (1000) and the
# largest order.
CASES = [
    (1, 1),
    (5, 1),
    (5, 3),
    (5, 5),
    (100, 37),
    (101, 1),
    (101, 51),
    (1000, 1),
    (1000, 1000),
    (2**53 - 1, 7),
]


def expected(n, k):
    pair = low_level.gl_pair(int(n), int(k))
    return pair.theta, pair.weight


INTEGER_DTYPES = [np.int8, np.uint8, np.int16, np.uint16, np.int32, np.uint32, np.int64, np.uint64]
INTEGER_DTYPES += [np.longlong, np.ulonglong]


@pytest.mark.parametrize("n_dtype", INTEGER_DTYPES, ids=lambda d: np.dtype(d).name)
@pytest.mark.parametrize("k_dtype", [np.int8, np.uint16, np.int64, np.uint64], ids=lambda d: np.dtype(d).name)
def test_every_element_is_glpair_bit_for_bit(n_dtype, k_dtype):
    cases = [(n, k) for n, k in CASES if n <= np.iinfo(n_dtype).max and k <= np.iinfo(k_dtype).max]
    n = np.array([n for n, _ in cases], dtype=n_dtype)
    k = np.array([k for _, k in cases], dtype=k_dtype)
    theta, weight = quorix.gl_pair(n, k)
    assert theta.dtype == weight.dtype == np.float64
    assert [(t, w) for t, w in zip(theta.tolist(), weight.tolist(), strict=True)] == [
        expected(*c) for c in cases
    ]


def test_broadcasting_out_and_where():
    n = np.arange(101, 104)[:, None]
    k = np.arange(1, 5)[None, :]
    theta = np.full((3, 4), -1.0)
    weight = np.full((3, 4), -1.0)
    skip = np.zeros((3, 4), dtype=bool)
    skip[1, 2] = True
    result = quorix.gl_pair(n, k, out=(theta, weight), where=~skip)
    assert result[0] is theta and result[1] is weight
    for i, j in np.ndindex(3, 4):
        want = (-1.0, -1.0) if skip[i, j] else expected(n[i, 0], k[0, j])
        assert (theta[i, j], weight[i, j]) == want


def test_strided_and_scalar_arguments():
    k = np.arange(1, 2001, dtype=np.int32)[::-3]
    theta, weight = quorix.gl_pair(2000, k)
    assert [(t, w) for t, w in zip(theta.tolist(), weight.tolist(), strict=True)] == [
        expected(2000, j) for j in k
    ]
    assert quorix.gl_pair(np.uint64(1000), 1) == expected(1000, 1)


@pytest.mark.parametrize(
    "n, k, message",
    [
        ([5, 5, 0], [1, 6, 1], r"^gl_pair\(n = 5, k = 6\): the index k must lie in 1\.\.n$"),
        (np.array([3, -2], dtype=np.int8), 1, r"^gl_pair\(n = -2, k = 1\): the order n must be at least 1$"),
        (7, np.array([2, 0]), r"^gl_pair\(n = 7, k = 0\): "),
        (
            np.uint64(2**53),
            1,
            r"^gl_pair\(n = 9007199254740992, k = 1\): the order n must be at most 2\^53 - 1",
        ),
        (np.uint64(2**64 - 1), np.uint64(1), r"n = 18446744073709551615\b"),
        # Past the buffer of one inner loop call.
        (np.full(10_000, 9), np.r_[np.ones(9_999, dtype=int), 10], r"^gl_pair\(n = 9, k = 10\)"),
    ],
    ids=["k>n", "negative-int8", "k=0", "n=2**53", "n=2**64-1", "late"],
)
def test_out_of_domain_names_the_first_bad_pair(n, k, message):
    with pytest.raises(ValueError, match=message):
        quorix.gl_pair(n, k)


def test_elements_before_the_first_bad_pair_are_written_and_no_later_one():
    # The loop takes the pairs in blocks of 256: the bad pair lies in the
    # second, among nodes of one order that are computed several at a time.
    n = np.full(1000, 10**6)
    k = np.arange(1, 1001)
    k[300] = 0
    theta = np.full(1000, np.nan)
    weight = np.full(1000, np.nan)
    with pytest.raises(ValueError, match=r"^gl_pair\(n = 1000000, k = 0\)"):
        quorix.gl_pair(n, k, out=(theta, weight))
    assert [(t, w) for t, w in zip(theta[:300].tolist(), weight[:300].tolist(), strict=True)] == [
        expected(10**6, j) for j in k[:300]
    ]
    assert np.isnan(theta[300:]).all() and np.isnan(weight[300:]).all()


def test_its_docs_name_the_inputs_n_and_k():
    # NumPy's generated first line says gl_pair(x1, x2, ...).
    assert quorix.gl_pair.__doc__.startswith("gl_pair(n, k, /, [out1, out2], /")
    assert "gl_pair(n, k, /" in pydoc.render_doc(quorix.gl_pair)


def test_its_docs_list_exactly_the_loops_it_has():
    """ufunc.types is empty (it shows legacy loops only): the docs list a
    loop for every ordered pair of NumPy's integer types, and each listed
    loop takes its types uncast; a float has none."""
    listed = re.findall(r"\b(\w)(\w)->dd\b", quorix.gl_pair.__doc__)
    codes = {np.dtype(c).char for c in np.typecodes["AllInteger"]}  # intp and the like are aliases
    assert sorted(listed) == sorted((a, b) for a in codes for b in codes)
    for n_code, k_code in listed:
        n, k = np.array([100], n_code), np.array([3], k_code)
        resolved = quorix.gl_pair.resolve_dtypes((n.dtype, k.dtype, None, None))
        assert resolved == (n.dtype, k.dtype, np.dtype("d"), np.dtype("d"))
        theta, weight = quorix.gl_pair(n, k)
        assert (theta.tolist(), weight.tolist()) == tuple([value] for value in expected(100, 3))
    with pytest.raises(TypeError, match="did not contain a loop"):
        quorix.gl_pair.resolve_dtypes((np.dtype("d"), np.dtype("q"), None, None))
