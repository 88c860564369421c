// Entry point of quorix._ext, the compiled part of the package quorix.
//
// It imports _quorix first: pybind11 registers a C++ type once per
// interpreter, so the quorix::QuadPair records this module returns become
// objects of _quorix's QuadPair type, the one users already know.
#include <pybind11/pybind11.h>

#include "bindings.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_ext, m, py::mod_gil_used(), py::multiple_interpreters::not_supported()) {
  m.doc() = "Compiled helpers of the quorix package (not a public interface).";
  py::module_::import("_quorix");
  // The largest order of every rule, the library's own limit.
  m.attr("MAX_ORDER") = quorix::kMaxOrder;
  quorix::python_ext::bind_slices(m);
  quorix::python_ext::bind_interval(m);
  quorix::python_ext::bind_gl_pair_ufunc(m);
  quorix::python_ext::bind_lobatto(m);
  quorix::python_ext::bind_radau(m);
  quorix::python_ext::bind_correctly_rounded(m);
  quorix::python_ext::bind_families(m);
}
