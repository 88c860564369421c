#!/usr/bin/env python3
"""Check what the sdist and the wheel of Quorix contain.

    check_dists.py SDIST WHEEL CMAKELISTS

The version is the one of project(quorix VERSION ...) in CMAKELISTS. The
sdist must hold the sources a build needs and no build output or CI files;
the wheel must hold the module _quorix, its stub package _quorix-stubs and
the package quorix (with its compiled part quorix._ext, py.typed, the stub
of _ext and _version.py) and nothing else, with the metadata of
pyproject.toml. Prints each problem and exits with 1 if there is any.
"""

import re
import sys
import tarfile
import zipfile
from email.parser import Parser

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


def wheel_problems(wheel, version):
    with zipfile.ZipFile(wheel) as zf:
        files = zf.namelist()
        info = f"quorix-{version}.dist-info/"
        metadata = Parser().parsestr(zf.read(info + "METADATA").decode())
    payload = sorted(f for f in files if not f.startswith(info))
    modules = [f for f in payload if re.fullmatch(r"_quorix\.cpython-314[^/]*\.so", f)]
    package = [f for f in payload if f.startswith("quorix/")]
    extensions = [f for f in package if re.fullmatch(r"quorix/_ext\.cpython-314[^/]*\.so", f)]
    problems = []
    if len(modules) != 1 or set(payload) != {*modules, "_quorix-stubs/__init__.pyi", *package}:
        problems.append(f"wheel should hold _quorix, its stubs and the package quorix only, holds {payload}")
    problems += [f"wheel lacks {needed}" for needed in PACKAGE_NEEDS if needed not in package]
    if len(extensions) != 1:
        problems.append(f"wheel should hold one quorix._ext, holds {extensions}")
    expected = {
        "Name": "quorix",
        "Version": version,
        "Requires-Python": "<3.15,>=3.14",
        "License-Expression": "MIT",
    }
    for key, value in expected.items():
        if metadata[key] != value:
            problems.append(f"wheel metadata {key} is {metadata[key]!r}, expected {value!r}")
    if not any(r.startswith("numpy") for r in metadata.get_all("Requires-Dist", [])):
        problems.append("wheel metadata does not require numpy")
    return problems


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    sdist, wheel, cmakelists = argv
    version = project_version(cmakelists)
    problems = sdist_problems(sdist, version) + wheel_problems(wheel, version)
    for problem in problems:
        print(f"check_dists.py: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
