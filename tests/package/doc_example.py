#!/usr/bin/env python3
"""Turn the first example of a docs page into a CMake project of its own.

    doc_example.py DOCS_MD OUTPUT_DIR [LANGUAGE]

writes OUTPUT_DIR/main.cpp (LANGUAGE cpp, the default) or OUTPUT_DIR/main.c
(LANGUAGE c), the first ```cpp or ```c block of the page, and
OUTPUT_DIR/CMakeLists.txt, a project header followed by the first ```cmake
block, so that the page's example is built and run as a reader would. A C
project enables C++ too, as docs/c.md tells its readers to.
"""

import re
import sys
from pathlib import Path

PROJECT_LANGUAGES = {"cpp": "CXX", "c": "C CXX"}


def first_block(markdown, language):
    """The body of the first fenced block of the language."""
    match = re.search(rf"^```{language}\n(.*?)^```$", markdown, re.MULTILINE | re.DOTALL)
    if match is None:
        sys.exit(f"doc_example.py: no ```{language} block")
    return match[1]


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] not in PROJECT_LANGUAGES):
        sys.exit(__doc__)
    markdown = Path(argv[0]).read_text()
    output = Path(argv[1])
    language = argv[2] if len(argv) == 3 else "cpp"
    output.mkdir(parents=True, exist_ok=True)
    (output / f"main.{language}").write_text(first_block(markdown, language))
    header = f"cmake_minimum_required(VERSION 3.24)\nproject(doc_example LANGUAGES {PROJECT_LANGUAGES[language]})\n"
    (output / "CMakeLists.txt").write_text(header + first_block(markdown, "cmake"))


if __name__ == "__main__":
    main(sys.argv[1:])
