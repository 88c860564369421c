"""A long roots_legendre_brute call stops when a signal arrives: Ctrl-C
raises KeyboardInterrupt, and an exception raised by a signal handler of
the caller's comes out of the call, as for any Python code. The call is
made in a child interpreter, which the test signals once the call is
running; the order is one whose rule takes many minutes, so that a call
that ignores the signal runs into the time limit."""

import json
import signal
import subprocess
import sys
import time

import pytest

from low_level import needs_quorix

pytestmark = needs_quorix

LONG = 10**6

SCRIPT = f"""
import json, signal, time
import _quorix as q

class Stop(Exception):
    pass

def stop(signum, frame):
    raise Stop

signal.signal(signal.SIGUSR1, stop)
print("running", flush=True)
try:
    q.roots_legendre_brute({LONG})
    outcome = "completed"
except BaseException as e:
    outcome = type(e).__name__
stopped = time.monotonic()
# Still usable afterwards.
x, w = q.roots_legendre_brute(3)
print(json.dumps({{"outcome": outcome, "stopped": stopped, "after": x.tolist() + w.tolist()}}))
"""


@pytest.mark.parametrize(
    "signum, raised",
    [(signal.SIGINT, "KeyboardInterrupt"), (signal.SIGUSR1, "Stop")],
    ids=["ctrl-c", "handler-raises"],
)
def test_signal_stops_a_long_newton_rule(signum, raised):
    child = subprocess.Popen(
        [sys.executable, "-c", SCRIPT], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
    )
    try:
        assert child.stdout.readline() == "running\n"
        # The call starts with the next statement; a signal that comes
        # before it is handled before it, and the test would show nothing.
        try:
            child.wait(timeout=0.5)
        except subprocess.TimeoutExpired:
            pass
        sent = time.monotonic()
        child.send_signal(signum)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    assert child.returncode == 0, err
    result = json.loads(out)
    assert result["outcome"] == raised
    # A figure, not a condition: the machine's load decides it.
    print(f"{raised} {result['stopped'] - sent:.3f} s after the signal")
    assert result["after"] == [-0.7745966692414834, 0.0, 0.7745966692414834] + [
        0.5555555555555527,
        0.8888888888888888,
        0.5555555555555527,
    ]
