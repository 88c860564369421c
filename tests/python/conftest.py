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
