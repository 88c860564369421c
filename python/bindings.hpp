// The parts of the _quorix module, each added by its own function.
#ifndef QUORIX_PYTHON_BINDINGS_HPP
#define QUORIX_PYTHON_BINDINGS_HPP

#include <pybind11/pybind11.h>

namespace quorix::python {

// The type QuadPair and the function GLPair.
void bind_quad_pair(pybind11::module_& m);

// roots_legendre and roots_legendre_brute.
void bind_rules(pybind11::module_& m);

}  // namespace quorix::python

#endif  // QUORIX_PYTHON_BINDINGS_HPP
