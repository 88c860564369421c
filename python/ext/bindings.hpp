// The parts of the quorix._ext extension module, each added by its own
// function. quorix._ext holds what the package quorix needs in compiled form
// without _quorix; it is not a public interface of its own.
#ifndef QUORIX_PYTHON_EXT_BINDINGS_HPP
#define QUORIX_PYTHON_EXT_BINDINGS_HPP

#include <pybind11/pybind11.h>

namespace quorix::python_ext {

// QuadPair: the package's pair type, theta and weight.
void bind_quad_pair(pybind11::module_& m);

// roots_legendre: the whole rule, as _quorix.roots_legendre gives it.
void bind_roots_legendre(pybind11::module_& m);

// roots_legendre_into, legendre_angles_into, legendre_end_angles_into:
// rules and their slices, fast or correctly rounded, written into arrays of
// the caller's.
void bind_slices(pybind11::module_& m);

// gauss_legendre_into, map_end_angles: rules on [a, b].
void bind_interval(pybind11::module_& m);

// GLPair: a Gauss–Legendre single node.
void bind_gl_pair(pybind11::module_& m);

// gl_pair: the NumPy ufunc of GLPair.
void bind_gl_pair_ufunc(pybind11::module_& m);
// roots_legendre_correctly_rounded, legendre_angles_correctly_rounded,
// gl_node_correctly_rounded: every value the nearest double to the exact one.
void bind_correctly_rounded(pybind11::module_& m);

// LobattoPair, lobatto_end_angles: Gauss–Lobatto single nodes and rules.
void bind_lobatto(pybind11::module_& m);

// RadauPair, radau_end_angles: Gauss–Radau single nodes and rules.
void bind_radau(pybind11::module_& m);

// FAMILIES, family_rule: whole rules of every family of the family table.
void bind_families(pybind11::module_& m);

}  // namespace quorix::python_ext

#endif  // QUORIX_PYTHON_EXT_BINDINGS_HPP
