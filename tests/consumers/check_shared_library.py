#!/usr/bin/env python3
"""Check what a shared build of the Quorix library exports.

    check_shared_library.py LIBRARY CXX_HEADER C_HEADER SONAME NM READELF

- The library's SONAME (readelf -d) is SONAME.
- Of the symbols it defines for dynamic linking (nm -D --defined-only),
  those of the namespace quorix are exactly the functions that CXX_HEADER
  (quorix.hpp) and the other C++ headers beside it (*.hpp) mark QUORIX_API:
  no quorix::detail function, nothing from an anonymous namespace; the
  unmangled ones are exactly the functions that C_HEADER (quorix.h) marks
  QUORIX_API. The only others allowed are instantiations of the standard
  library's templates (namespace std), which libstdc++ declares with default
  visibility, so that a build that does not inline them (-O1, say) exports
  them as weak symbols; they are the standard library's, not the project's.
- Besides, one object: where the copies of the library in a process find
  their one pool of threads (core/src/parallel/thread_pool.cpp), which must
  be exported to be shared.

Prints what differs and exits with 1 if anything does.
"""

import re
import subprocess
import sys
from pathlib import Path

# Mangled names in the namespace std (a function, or a member, const or not)
# and in the namespace quorix.
STANDARD_LIBRARY = ("_ZSt", "_ZNSt", "_ZNKSt")
QUORIX = ("_ZN6quorix", "_ZNK6quorix")
# The static of quorix::detail::QuorixProcessPoolEntryV1(), a GNU unique symbol.
POOL_ENTRY = "_ZZN6quorix6detail24QuorixProcessPoolEntryV1EvE5entry"


def public_functions(header):
    """The names of the functions a public header declares QUORIX_API; for a
    C++ header (*.hpp), those of the other C++ headers beside it too."""
    paths = {Path(header)}
    if Path(header).suffix == ".hpp":
        paths |= set(Path(header).parent.glob("*.hpp"))
    names = set()
    for path in paths:
        names |= set(re.findall(r"^QUORIX_API\s+[\w:<>*\s]*?(\w+)\(", path.read_text(), re.MULTILINE))
    return names


def exported_symbols(library, nm):
    """(mangled, demangled) names of the symbols defined for dynamic linking."""

    def names(*options):
        output = subprocess.run(
            [nm, "-D", "--defined-only", *options, library], check=True, capture_output=True, text=True
        ).stdout
        # Each line: address, type, name (which, demangled, may contain spaces).
        return [line.split(maxsplit=2)[2] for line in output.splitlines() if line.strip()]

    return list(zip(names(), names("-C"), strict=True))


def soname(library, readelf):
    output = subprocess.run([readelf, "-d", library], check=True, capture_output=True, text=True).stdout
    match = re.search(r"\(SONAME\)\s+Library soname: \[([^]]+)\]", output)
    return match[1] if match else None


def problems(library, cxx_header, c_header, expected_soname, nm, readelf):
    found = []
    if (name := soname(library, readelf)) != expected_soname:
        found.append(f"SONAME is {name}, expected {expected_soname}")
    public = public_functions(cxx_header)
    public_c = public_functions(c_header)
    exported = set()
    exported_c = set()
    for mangled, symbol in exported_symbols(library, nm):
        if mangled == POOL_ENTRY:
            continue
        internal = "quorix::detail" in symbol or "(anonymous namespace)" in symbol
        if mangled.startswith(STANDARD_LIBRARY) and not internal:
            print(f"{library}: exports {symbol}, an instantiation of a standard-library template")
            continue
        if mangled in public_c:
            exported_c.add(mangled)
            continue
        match = re.fullmatch(r"quorix::(\w+)\(.*\)", symbol)
        if not mangled.startswith(QUORIX) or match is None or match[1] not in public:
            found.append(f"exports {symbol}, which is not a public function")
        else:
            exported.add(match[1])
    found += [f"does not export quorix::{name}" for name in sorted(public - exported)]
    found += [f"does not export the C function {name}" for name in sorted(public_c - exported_c)]
    return found


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    found = problems(*argv)
    for problem in found:
        print(f"check_shared_library.py: {argv[0]}: {problem}", file=sys.stderr)
    if not found:
        print(f"{argv[0]}: SONAME {argv[3]}, exports only the public functions")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
