"""Whether a memory checker runs this process.

ASan and valgrind's memcheck replace operator new by one that stops the
process where it would throw std::bad_alloc, and they hold freed memory back
in quarantine, so resident memory grows by design. Tests that need a real
allocation failure, or that measure resident memory, skip under them.
"""

import pytest


def instrumented() -> bool:
    with open("/proc/self/maps") as maps:
        return any(
            tool in line for line in maps for tool in ("libasan", "clang_rt.asan", "vgpreload_memcheck")
        )


uninstrumented_only = pytest.mark.skipif(
    instrumented(),
    reason="under ASan or valgrind, operator new stops the process where it would throw "
    "std::bad_alloc, and freed memory is held back",
)
