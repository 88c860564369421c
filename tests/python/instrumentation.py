"""Measuring this process: its memory, and whether a memory checker runs it.

ASan and valgrind's memcheck replace operator new by one that stops the
process where it would throw std::bad_alloc, and they hold freed memory back
in quarantine, so resident memory grows by design. Tests that need a real
allocation failure, or that measure resident memory, skip under them.
"""

import os
import resource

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


def resident_bytes() -> int:
    """The memory this process holds in RAM now (Linux: /proc/self/statm)."""
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def peak_resident_bytes() -> int:
    """The most this process has held in RAM so far (getrusage's maxrss, in KiB on Linux)."""
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
