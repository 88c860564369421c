"""Writing a generated file, or checking that the committed one still matches.

Every generator has a `--check` mode that writes nothing and fails if a
committed file differs from what the generator would write now, so that a
table can never drift from the program that makes it (tools/check runs them
all).
"""

import argparse
import difflib
import sys
from pathlib import Path

from .errors import GeneratorError

DIFF_LINES_SHOWN = 40


def check_file(path, text, program):
    """0 if the file at path holds exactly text, else 1 with a short diff;
    program names the generator (tools/<program>) in the messages."""
    try:
        current = path.read_text()
    except FileNotFoundError:
        print(f"{program}: {path} does not exist; run tools/{program}", file=sys.stderr)
        return 1
    if current == text:
        print(f"{program}: {path} is up to date", file=sys.stderr)
        return 0
    diff = list(
        difflib.unified_diff(
            current.splitlines(), text.splitlines(), f"{path} (on disk)", f"{path} (generated)", lineterm=""
        )
    )
    print(f"{program}: {path} differs from what tools/{program} writes:", file=sys.stderr)
    print("\n".join(diff[:DIFF_LINES_SHOWN]), file=sys.stderr)
    if len(diff) > DIFF_LINES_SHOWN:
        print(f"... ({len(diff) - DIFF_LINES_SHOWN} more diff lines)", file=sys.stderr)
    print(f"Regenerate it with `tools/dev python3 tools/{program}`.", file=sys.stderr)
    return 1


def write_or_check(outputs, check, program):
    """Write each (path, text) of outputs, or with check compare them: the exit status."""
    if check:
        return max(check_file(path, text, program) for path, text in outputs)
    for path, text in outputs:
        path.write_text(text)
        print(f"{program}: wrote {path}", file=sys.stderr)
    return 0


def main(program, description, outputs, generate, argv=None):
    """The command line of a generator: write its files, or check them with --check.

    outputs lists (option, default path, help) for each file; generate()
    returns the texts in that order and the lines to report. A
    GeneratorError ends the run with status 2 and writes nothing.
    """
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true", help="do not write; fail if a file differs")
    for option, default, what in outputs:
        parser.add_argument(option, type=Path, default=default, help=f"{what} (default: {default})")
    args = parser.parse_args(argv)
    try:
        texts, report = generate()
    except GeneratorError as error:
        print(f"{program}: error: {error}", file=sys.stderr)
        return 2
    for line in report:
        print(f"{program}: {line}", file=sys.stderr)
    paths = [getattr(args, option.lstrip("-").replace("-", "_")) for option, _, _ in outputs]
    return write_or_check(list(zip(paths, texts, strict=True)), args.check, program)
