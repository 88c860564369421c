#!/usr/bin/env python3
"""Print sanitizer reports and say which of them fail the run.

    sanitizer_reports.py REPORT...

tools/check-sanitized runs the Python suite with ASan, LeakSanitizer and
UBSan reports written to files (log_path); this program shows each and
decides:

- Any ASan error or UBSan runtime error fails the run.
- A leak report fails it when a leak's stack names the module's code
  (quorix, or pybind11 inlined into the module), whose C++ frames keep frame
  pointers. A report whose leaks show nothing but the interpreter (ASan's
  fast unwinder stops at the interpreter's allocator) is the interpreter's
  or NumPy's, such as the two floats that `import numpy` never frees: it is
  listed and does not fail the run.

Exits with 1 if any report fails the run.
"""

import re
import sys
from pathlib import Path

LEAKS = "LeakSanitizer: detected memory leaks"
FINDINGS = ("ERROR: AddressSanitizer", "runtime error")
LEAK_BLOCK = re.compile(r"(?ms)^(?:Direct|Indirect) leak of .*?(?=^\S|\Z)")
OURS = re.compile(r"quorix|pybind11")


def verdict(text):
    """(fails the run, what the report is)."""
    if LEAKS not in text or any(finding in text for finding in FINDINGS):
        return True, "a sanitizer finding"
    leaks = LEAK_BLOCK.findall(text)
    ours = [leak for leak in leaks if OURS.search(leak)]
    if ours:
        return True, f"{len(ours)} of {len(leaks)} leaks are the module's"
    return False, f"{len(leaks)} leaks with interpreter frames only: not the project's"


def main(paths):
    failed = False
    for path in paths:
        text = Path(path).read_text(errors="replace")
        print(f"== sanitizer report {path}")
        print(text, end="" if text.endswith("\n") else "\n")
        fails, what = verdict(text)
        print(f"   -> {what}")
        failed |= fails
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
