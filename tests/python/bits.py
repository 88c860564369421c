"""Comparing float64 results by their bits.

The library's results are defined operation by operation, so two results
are the same only if every double has the same 64 bits; comparing bits also
tells -0.0 from 0.0.
"""

import numpy as np


def bits(values) -> list[int]:
    """The 64 bits of each float64 of an array or a sequence of floats."""
    return np.asarray(values, dtype=np.float64).view(np.uint64).tolist()
