"""The shared package of Quorix's table generators and high-precision references.

- errors: GeneratorError and require, the one way a check fails.
- rounding: high-precision values rounded once, exactly, to doubles (with a
  refusal near rounding midpoints), double-double and triple-double splits.
- cpp_arrays: C++ arrays with exact literals, and reading them back.
- generated_file: writing a generated file or checking it (`--check`), and
  the command line every table generator shares.
- recurrence: the three-term recurrences of the classical orthogonal
  polynomials (Jacobi, Legendre, Hermite, generalised Laguerre) and the
  masses of their weight functions.
- gauss: Gauss rules from a recurrence in high precision (integers with a
  shared exponent): Newton's method on the recurrence, with a check that
  each node is the zero of its index.
- reference: the rules of the classical families by name, with the angles of
  the Jacobi rules and logarithms of the weights (tests/python/reference.py
  makes them importable by the tests).
- bessel: McMahon's expansion of the zeros of J0, exact.
- jacobi_series: the large-degree expansion of the zeros and weights of the
  Jacobi polynomials as power series.

The generators are the programs tools/gen_*.py beside this package; run from
there, Python finds it on its own.
"""
