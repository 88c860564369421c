#!/usr/bin/env python3
"""Print the README's commands that install the package in a virtual
environment, for check-package to run as a reader would.

    readme_commands.py README PYTHON

The commands are the first indented block of README that makes a virtual
environment (`python3 -m venv ...`), with `python3` written as PYTHON
(python3.15 ...) at the start of a line, as the README tells readers of
another interpreter to do.
"""

import re
import sys
from pathlib import Path


def venv_block(markdown):
    """The lines of the first 4-space indented block that runs venv."""
    for block in re.findall(r"(?:^    \S.*\n)+", markdown, re.MULTILINE):
        lines = [line[4:] for line in block.splitlines()]
        if any(re.match(r"python3 -m venv\b", line) for line in lines):
            return lines
    sys.exit("readme_commands.py: README has no block with `python3 -m venv`")


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    readme, python = argv
    for line in venv_block(Path(readme).read_text()):
        # A comment after the command is the reader's, not the shell's.
        command = re.sub(r"\s+#.*$", "", line)
        print(re.sub(r"^python3(?=\s)", python, command))


if __name__ == "__main__":
    main(sys.argv[1:])
