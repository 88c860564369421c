"""Quorix: Gauss quadrature rules of any order, node by node in constant time.

The package is the public Python face of the library: rules in the shapes
SciPy and NumPy users know, on any interval, in angle form, and node by
node as NumPy ufuncs. The extension module ``_quorix`` beneath it stays the
low-level interface it has always been.
"""

from ._version import __version__

__all__ = ["__version__"]
