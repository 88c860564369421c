#!/usr/bin/env python3
"""Turn the first example of docs/cpp.md into a CMake project of its own.

    doc_cpp_example.py DOCS_CPP_MD OUTPUT_DIR

writes OUTPUT_DIR/main.cpp, the first ```cpp block of the page, and
OUTPUT_DIR/CMakeLists.txt, a project header followed by the first ```cmake
block, so that the page's example is built and run as a reader would.
"""

import re
import sys
from pathlib import Path

PROJECT_HEADER = "cmake_minimum_required(VERSION 3.24)\nproject(doc_example LANGUAGES CXX)\n"


def first_block(markdown, language):
    """The body of the first fenced block of the language."""
    match = re.search(rf"^```{language}\n(.*?)^```$", markdown, re.MULTILINE | re.DOTALL)
    if match is None:
        sys.exit(f"doc_cpp_example.py: no ```{language} block")
    return match[1]


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    markdown = Path(argv[0]).read_text()
    output = Path(argv[1])
    output.mkdir(parents=True, exist_ok=True)
    (output / "main.cpp").write_text(first_block(markdown, "cpp"))
    (output / "CMakeLists.txt").write_text(PROJECT_HEADER + first_block(markdown, "cmake"))


if __name__ == "__main__":
    main(sys.argv[1:])
