// Entry point of the _quorix extension module.
//
// PYBIND11_MODULE provides PyInit__quorix with the interpreter version gate
// (only the major.minor version the module was compiled for is accepted) and
// a multi-phase definition whose create slot hands back the module already
// built in this interpreter, so a re-import yields the same objects.
#include <pybind11/pybind11.h>

#include "bindings.hpp"

namespace py = pybind11;

// Both options are pybind11's defaults today; they are written out because
// they are promises this module makes, not choices to inherit from whichever
// pybind11 release builds it: it is not made for sub-interpreters (an
// interpreter that checks its extensions, as every one with a GIL of its own
// does, refuses to import it; a legacy sub-interpreter imports it, see
// docs/hardening.md), and it runs with the GIL held
// throughout, so it declares no Py_mod_gil slot. (pybind11 3.1 accepts them
// only in this order: after a multiple_interpreters option, no other option
// compiles.)
PYBIND11_MODULE(_quorix, m, py::mod_gil_used(), py::multiple_interpreters::not_supported()) {
  m.doc() = "Python bindings for Quorix (Gauss-Legendre utilities)";
  quorix::python::bind_quad_pair(m);
  quorix::python::bind_rules(m);
}
