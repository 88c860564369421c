// Entry point of quorix._ext, the compiled part of the package quorix. It
// needs no other module of Quorix: the package runs on every CPython it is
// built for, while _quorix is made for one.
#include <pybind11/pybind11.h>

#include "bindings.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_ext, m, py::mod_gil_used(), py::multiple_interpreters::not_supported()) {
  m.doc() = "Compiled helpers of the quorix package (not a public interface).";
  // The largest order of every rule, the library's own limit.
  m.attr("MAX_ORDER") = quorix::kMaxOrder;
  quorix::python_ext::bind_quad_pair(m);
  quorix::python_ext::bind_roots_legendre(m);
  quorix::python_ext::bind_slices(m);
  quorix::python_ext::bind_interval(m);
  quorix::python_ext::bind_gl_pair(m);
  quorix::python_ext::bind_gl_pair_ufunc(m);
  quorix::python_ext::bind_lobatto(m);
  quorix::python_ext::bind_radau(m);
  quorix::python_ext::bind_correctly_rounded(m);
  quorix::python_ext::bind_families(m);
}
