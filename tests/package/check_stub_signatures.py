#!/usr/bin/env python3
"""Check the installed stubs of _quorix against the signatures the module shows.

pybind11 functions carry their signatures only in their help texts, where
mypy's stubtest does not look. So this program renders every function and
method of the stub package _quorix-stubs the way pybind11 writes a
signature, and compares it with the head of the help text of the same
callable in the module (each overload, in order, for overloaded ones).
Parameter names, their types and the return type must all agree.

Run it with the interpreter of the environment Quorix is installed in.
"""

import ast
import re
import sys
import sysconfig
from pathlib import Path

import _quorix

STUB = Path(sysconfig.get_paths()["platlib"]) / "_quorix-stubs" / "__init__.pyi"


def rendered(function, owner):
    """The stub's signature written as pybind11 writes it: self typed with
    its class, NDArray[float64] as numpy.ndarray, types qualified with the
    module's name."""
    arguments = []
    for argument in function.args.args:
        annotation = ast.unparse(argument.annotation) if argument.annotation else owner
        arguments.append(f"{argument.arg}: {annotation}")
    text = f"{function.name}({', '.join(arguments)}) -> {ast.unparse(function.returns)}"
    text = text.replace("numpy.typing.NDArray[numpy.float64]", "numpy.ndarray")
    return re.sub(r"(?<![\w.])QuadPair\b", "_quorix.QuadPair", text)


def shown(runtime, name):
    """The signatures pybind11 puts at the head of the help text, in order:
    the numbered overloads, or else the first line."""
    lines = (runtime.__doc__ or "").splitlines()
    overloads = [m[1] for line in lines if (m := re.fullmatch(rf"\d+\. ({name}\(.*)", line))]
    return overloads or lines[:1]


def scopes(tree):
    """(stub statements, runtime object, owner name for self) of the module's
    functions and of each public class."""
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            yield [node], _quorix, None
        elif isinstance(node, ast.ClassDef) and not node.name.startswith("_"):
            yield node.body, getattr(_quorix, node.name), "_quorix." + node.name


def mismatches(tree):
    """[(name, stub signatures, module signatures)] that differ, and the
    number of callables compared."""
    found, checked = [], 0
    for body, runtime, owner in scopes(tree):
        functions = [
            f
            for f in body
            if isinstance(f, ast.FunctionDef)
            and not any(ast.unparse(d) == "property" for d in f.decorator_list)
        ]
        for name in dict.fromkeys(f.name for f in functions):
            stub_signatures = [rendered(f, owner) for f in functions if f.name == name]
            runtime_signatures = shown(getattr(runtime, name), name)
            checked += 1
            if stub_signatures != runtime_signatures:
                found.append((name, stub_signatures, runtime_signatures))
    return found, checked


def main():
    found, checked = mismatches(ast.parse(STUB.read_text()))
    for name, stub, module in found:
        print(f"check_stub_signatures.py: {name}: stub {stub}, module {module}", file=sys.stderr)
    print(f"signatures: {checked} callables, {len(found)} mismatches")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
