"""Loading _quorix: the interpreter version gate, the module definition,
sub-interpreters and re-import."""

import ctypes
import importlib
import json
import shutil
import subprocess
import sys

import pytest

from low_level import require_quorix

_quorix = require_quorix()

MISMATCH = (
    "Python version mismatch: module was compiled for Python 3.14, "
    "but the interpreter version is incompatible: {}."
)

# Loads the extension file argv[1] the way the import system does, without
# any search path. If argv[2] is given, it first overwrites the interpreter's
# version string (the static buffer behind Py_GetVersion, which the gate
# reads) so that the gate's parsing can be run against chosen versions.
LOADER = """
import ctypes, importlib.machinery, importlib.util, json, sys
path, fake_version = sys.argv[1], sys.argv[2:]
if fake_version:
    get_version = ctypes.pythonapi.Py_GetVersion
    get_version.restype = ctypes.c_void_p
    text = fake_version[0].encode() + b"\\0"
    ctypes.memmove(get_version(), text, len(text))
loader = importlib.machinery.ExtensionFileLoader("_quorix", path)
module_spec = importlib.util.spec_from_file_location("_quorix", path, loader=loader)
try:
    module = importlib.util.module_from_spec(module_spec)
    loader.exec_module(module)
except ImportError as error:
    result = {"error": str(error)}
else:
    result = {"error": None, "doc": module.__doc__}
result["version"] = sys.version
print(json.dumps(result))
"""


@pytest.fixture
def load_extension(extension_path):
    """Run LOADER in a fresh interpreter and return what it reports."""

    def load(interpreter, *fake_version):
        executable = shutil.which(interpreter)
        if executable is None:
            pytest.skip(f"{interpreter} is not installed")
        done = subprocess.run(
            [executable, "-c", LOADER, str(extension_path), *fake_version],
            capture_output=True,
            text=True,
            check=True,
        )
        return json.loads(done.stdout)

    return load


def test_module_doc():
    assert _quorix.__doc__ == "Python bindings for Quorix (Gauss-Legendre utilities)"


@pytest.mark.parametrize("interpreter", ["python3.13", "python3.15"])
def test_other_interpreter_versions_are_refused(load_extension, interpreter):
    result = load_extension(interpreter)
    assert not result["version"].startswith("3.14")
    assert result["error"] == MISMATCH.format(result["version"])


def test_loader_accepts_this_interpreter(load_extension):
    # The control for the refusals above: same loader, same file.
    result = load_extension(sys.executable)
    assert result["error"] is None
    assert result["doc"] == _quorix.__doc__


@pytest.mark.parametrize(
    "version, accepted",
    [
        ("3.14", True),
        ("3.14.1 (main) [GCC]", True),
        ("3.14 ", True),
        ("3.140", False),
        ("3.13.7", False),
        ("3.1", False),
    ],
)
def test_version_gate_parsing(load_extension, version, accepted):
    result = load_extension(sys.executable, version)
    assert result["error"] == (None if accepted else MISMATCH.format(version))


class PyModuleDef_Slot(ctypes.Structure):
    _fields_ = [("slot", ctypes.c_int), ("value", ctypes.c_void_p)]


class PyModuleDef(ctypes.Structure):
    _fields_ = [
        ("ob_refcnt", ctypes.c_ssize_t),
        ("ob_type", ctypes.c_void_p),
        ("m_init", ctypes.c_void_p),
        ("m_index", ctypes.c_ssize_t),
        ("m_copy", ctypes.c_void_p),
        ("m_name", ctypes.c_char_p),
        ("m_doc", ctypes.c_char_p),
        ("m_size", ctypes.c_ssize_t),
        ("m_methods", ctypes.c_void_p),
        ("m_slots", ctypes.POINTER(PyModuleDef_Slot)),
        ("m_traverse", ctypes.c_void_p),
        ("m_clear", ctypes.c_void_p),
        ("m_free", ctypes.c_void_p),
    ]


PY_MOD_CREATE, PY_MOD_EXEC, PY_MOD_MULTIPLE_INTERPRETERS = 1, 2, 3


def test_module_definition():
    # Read back what the interpreter was handed. A Py_mod_gil slot would only
    # change behaviour on a free-threaded build, so this is where its absence
    # shows.
    get_def = ctypes.pythonapi.PyModule_GetDef
    get_def.argtypes = [ctypes.py_object]
    get_def.restype = ctypes.POINTER(PyModuleDef)
    definition = get_def(_quorix).contents

    assert definition.m_name == b"_quorix"
    assert definition.m_doc is None
    assert definition.m_size == 0
    assert definition.m_methods is None
    assert (definition.m_traverse, definition.m_clear, definition.m_free) == (None,) * 3

    slots = []
    for i in range(8):  # a bound in case the list lacks its end marker
        entry = definition.m_slots[i]
        if entry.slot == 0:
            assert entry.value is None
            break
        slots.append((entry.slot, entry.value))
    assert [slot for slot, _ in slots] == [
        PY_MOD_CREATE,
        PY_MOD_EXEC,
        PY_MOD_MULTIPLE_INTERPRETERS,
    ]
    create, exec_, interpreters = (value for _, value in slots)
    assert create and exec_ and create != exec_
    assert interpreters is None  # Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED


def test_sub_interpreter_refuses_import(extension_path):
    interpreters = pytest.importorskip("concurrent.interpreters")
    interpreter = interpreters.create()
    try:
        with pytest.raises(interpreters.ExecutionFailed) as failure:
            interpreter.exec(
                f"import sys\nsys.path.insert(0, {str(extension_path.parent)!r})\nimport _quorix\n"
            )
    finally:
        interpreter.close()
    # The exact type matters: a ModuleNotFoundError would mean the path, not
    # the refusal, stopped the import.
    assert failure.value.excinfo.type.__name__ == "ImportError"
    assert "does not support loading in subinterpreters" in failure.value.excinfo.msg
    assert _quorix.GLPair(5, 3).weight == 0.5688888888888889


def test_reimport_yields_the_module_built_first(monkeypatch):
    first = _quorix
    quad_pair, gl_pair = first.QuadPair, first.GLPair
    pair = first.GLPair(5, 3)

    monkeypatch.delitem(sys.modules, "_quorix")
    second = importlib.import_module("_quorix")

    assert second is first
    assert second.QuadPair is quad_pair
    assert second.GLPair is gl_pair
    assert isinstance(pair, second.QuadPair)
