#!/usr/bin/env python3
"""Check what the sdist and the wheels of Quorix contain.

    check_dists.py sdist SDIST CMAKELISTS
    check_dists.py wheel WHEEL CMAKELISTS PYTHON

The version is the one of project(quorix VERSION ...) in CMAKELISTS, the
rest of the metadata that of the pyproject.toml beside it. The sdist must
hold the sources a build needs and no build output or CI files. The wheel
for the interpreter PYTHON (python3.N) must be tagged for it and hold the
package quorix (with its compiled part quorix._ext for that interpreter,
py.typed, the stub of _ext and _version.py); the wheel for CPython 3.14
also the module _quorix and its stub package _quorix-stubs, every other one
nothing else. Prints each problem and exits with 1 if there is any.
"""

import re
import sys
import tarfile
import tomllib
import zipfile
from email.parser import Parser
from pathlib import Path

# The interpreter _quorix is made for, as a wheel tag.
MODULE_TAG = "cp314"

SDIST_NEEDS = [
    "pyproject.toml",
    "CMakeLists.txt",
    "LICENSE",
    "README.md",
    "core/CMakeLists.txt",
    "core/include/quorix/quorix.hpp",
    "core/src/families/legendre/gl_tables.inc",
    "python/CMakeLists.txt",
    "python/quorix/__init__.py",
    "cmake/quorixConfig.cmake.in",
    "stubs/_quorix-stubs/__init__.pyi",
    "tests/cpp/CMakeLists.txt",
    "bench/CMakeLists.txt",
    "PKG-INFO",
]
SDIST_EXCLUDES = (".ci/", ".git/", "build", "dist/")
PACKAGE_NEEDS = ["quorix/__init__.py", "quorix/_version.py", "quorix/py.typed", "quorix/_ext.pyi"]


def project_version(cmakelists):
    with open(cmakelists) as f:
        return re.search(r"project\(quorix VERSION ([0-9.]+)", f.read())[1]


def sdist_problems(sdist, version):
    with tarfile.open(sdist) as tar:
        prefix = f"quorix-{version}/"
        names = {name.removeprefix(prefix) for name in tar.getnames()}
    problems = [f"sdist lacks {needed}" for needed in SDIST_NEEDS if needed not in names]
    problems += [
        f"sdist should not contain {name}" for name in sorted(names) if name.startswith(SDIST_EXCLUDES)
    ]
    return problems


def specifiers(text):
    """A version specifier as the set of its clauses, which metadata may
    write in another order."""
    return {clause.strip() for clause in text.split(",")}


def wheel_problems(wheel, version, python, requires_python):
    tag = "cp" + python.removeprefix("python").replace(".", "")
    abi = tag.removeprefix("cp")
    with zipfile.ZipFile(wheel) as zf:
        files = zf.namelist()
        info = f"quorix-{version}.dist-info/"
        metadata = Parser().parsestr(zf.read(info + "METADATA").decode())
    payload = sorted(f for f in files if not f.startswith(info))
    modules = [f for f in payload if re.fullmatch(rf"_quorix\.cpython-{abi}[^/]*\.so", f)]
    package = [f for f in payload if f.startswith("quorix/")]
    extensions = [f for f in package if re.fullmatch(rf"quorix/_ext\.cpython-{abi}[^/]*\.so", f)]
    problems = []
    if not Path(wheel).name.startswith(f"quorix-{version}-{tag}-{tag}-"):
        problems.append(f"wheel {Path(wheel).name} is not tagged {tag}")
    if tag == MODULE_TAG:
        if len(modules) != 1 or set(payload) != {*modules, "_quorix-stubs/__init__.pyi", *package}:
            problems.append(
                f"wheel should hold _quorix, its stubs and the package quorix only, holds {payload}"
            )
    elif set(payload) != set(package):
        problems.append(f"wheel for {python} should hold the package quorix only, holds {payload}")
    problems += [f"wheel lacks {needed}" for needed in PACKAGE_NEEDS if needed not in package]
    if len(extensions) != 1:
        problems.append(f"wheel should hold one quorix._ext for {python}, holds {extensions}")
    expected = {"Name": "quorix", "Version": version, "License-Expression": "MIT"}
    for key, value in expected.items():
        if metadata[key] != value:
            problems.append(f"wheel metadata {key} is {metadata[key]!r}, expected {value!r}")
    if specifiers(metadata["Requires-Python"] or "") != specifiers(requires_python):
        problems.append(
            f"wheel metadata Requires-Python is {metadata['Requires-Python']!r}, not {requires_python!r}"
        )
    if not any(r.startswith("numpy") for r in metadata.get_all("Requires-Dist", [])):
        problems.append("wheel metadata does not require numpy")
    return problems


def main(argv):
    if argv[:1] == ["sdist"] and len(argv) == 3:
        problems = sdist_problems(argv[1], project_version(argv[2]))
    elif argv[:1] == ["wheel"] and len(argv) == 4:
        _, wheel, cmakelists, python = argv
        with open(Path(cmakelists).parent / "pyproject.toml", "rb") as f:
            requires_python = tomllib.load(f)["project"]["requires-python"]
        problems = wheel_problems(wheel, project_version(cmakelists), python, requires_python)
    else:
        sys.exit(__doc__)
    for problem in problems:
        print(f"check_dists.py: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
