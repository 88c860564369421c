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


# Lines that accuracy tests report (worst errors per region), printed in the
# run's summary, where output capture does not hide them.
ACCURACY_LINES = pytest.StashKey[list]()


@pytest.fixture(scope="session")
def accuracy_report(request) -> list:
    """Append lines here to have them printed at the end of the run."""
    return request.config.stash.setdefault(ACCURACY_LINES, [])


def pytest_terminal_summary(terminalreporter, exitstatus, config):
    lines = config.stash.get(ACCURACY_LINES, [])
    if lines:
        terminalreporter.section("accuracy")
        for line in lines:
            terminalreporter.write_line(line)
