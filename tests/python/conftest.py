"""Fixtures shared by the Python suite."""

import pathlib

import pytest


@pytest.fixture(scope="session")
def extension_path() -> pathlib.Path:
    """The built extension file that this interpreter imports as _quorix.

    Tests that load it elsewhere (another interpreter, a sub-interpreter)
    need the very file under test, not whatever a search path turns up.
    """
    import _quorix

    return pathlib.Path(_quorix.__file__).resolve()


# Measured errors that tests report whatever their outcome (the worst case
# per region of a rule against the reference), printed after the run in a
# section of their own so that the test log carries the figures.
_ACCURACY_LINES: list[str] = []


@pytest.fixture(scope="session")
def accuracy_report():
    """report(line): adds a line to the accuracy section of the run's summary."""
    return _ACCURACY_LINES.append


def pytest_terminal_summary(terminalreporter):
    if _ACCURACY_LINES:
        terminalreporter.section("accuracy against the high-precision reference")
        for line in _ACCURACY_LINES:
            terminalreporter.write_line(line)
