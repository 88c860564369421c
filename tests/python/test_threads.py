"""Many Python threads calling every function at once, while other threads
drop the arrays they are handed: every result must be bit-identical to the
single-threaded run, and an array whose sibling is dropped elsewhere must
keep its values.

The module holds the GIL for the whole of every call, so the calls take
turns; what this shows is that nothing is shared between calls, that the
loops of calls from different threads do not mix, and that the
capsule behind a rule can be released from any thread.
"""

import queue
import random
import sys
import threading

import pytest

from low_level import require_quorix

q = require_quorix()

ORDERS = [0, 1, 2, 3, 5, 99, 100, 101, 1000, 20001]
BRUTE_ORDERS = [0, 1, 2, 3, 13, 51, 200]
PAIRS = [
    (1, 1),
    (3, 2),
    (99, 50),
    (100, 51),
    (101, 51),
    (1000, 1),
    (1000, 1000),
    (2**32, 2**31),
    (2**53 - 1, 7),
]
CALLERS = 8
DROPPERS = 4
ROUNDS = 20


def rule_bits(rule):
    x, w = rule
    return (x.dtype.str, x.shape, x.tobytes(), w.dtype.str, w.shape, w.tobytes())


def pair_bits(p):
    return (p.theta.hex(), p.weight.hex(), p.x().hex())


def all_calls():
    """Every call the threads make, with a name for reports."""
    calls = [(f"roots_legendre({n})", lambda n=n: rule_bits(q.roots_legendre(n))) for n in ORDERS]
    calls += [
        (f"roots_legendre_brute({n})", lambda n=n: rule_bits(q.roots_legendre_brute(n))) for n in BRUTE_ORDERS
    ]
    calls += [(f"GLPair{nk}", lambda nk=nk: pair_bits(q.GLPair(*nk))) for nk in PAIRS]
    calls.append(("QuadPair(0.5, 0.25)", lambda: pair_bits(q.QuadPair(0.5, 0.25))))
    return calls


@pytest.fixture
def busy_switching():
    """Let the interpreter switch threads as often as it can."""
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    yield
    sys.setswitchinterval(interval)


def test_concurrent_calls_match_single_threaded_run(busy_switching):
    calls = all_calls()
    expected = {name: call() for name, call in calls}
    handed_over = queue.Queue()
    errors = []
    start = threading.Barrier(CALLERS + DROPPERS)

    def caller(seed):
        rng = random.Random(seed)
        try:
            start.wait()
            for _ in range(ROUNDS):
                for name, call in rng.sample(calls, len(calls)):
                    if call() != expected[name]:
                        errors.append(f"{name} differs from the single-threaded run")
                # A rule for the droppers: they drop one array at once and
                # check that the other still holds the right values.
                n = rng.choice(ORDERS[1:])
                handed_over.put((n, q.roots_legendre(n)))
        except Exception as e:  # reported below, not lost in the thread
            errors.append(f"caller {seed}: {e!r}")

    def dropper(seed):
        rng = random.Random(seed)
        try:
            start.wait()
            while (item := handed_over.get()) is not None:
                n, (x, w) = item
                del item
                reference = expected[f"roots_legendre({n})"]
                if rng.random() < 0.5:
                    del x
                    kept, bits = w, reference[5]
                else:
                    del w
                    kept, bits = x, reference[2]
                if kept.tobytes() != bits:
                    errors.append(f"roots_legendre({n}): an array changed after its sibling was dropped")
                del kept
        except Exception as e:
            errors.append(f"dropper {seed}: {e!r}")

    callers = [threading.Thread(target=caller, args=(i,)) for i in range(CALLERS)]
    droppers = [threading.Thread(target=dropper, args=(100 + i,)) for i in range(DROPPERS)]
    for t in callers + droppers:
        t.start()
    for t in callers:
        t.join(timeout=300)
    for _ in droppers:
        handed_over.put(None)
    for t in droppers:
        t.join(timeout=60)

    assert not any(t.is_alive() for t in callers + droppers), "a thread did not finish"
    assert errors == []
