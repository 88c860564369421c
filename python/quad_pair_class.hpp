// The Python class of quorix::QuadPair, one definition for both modules that
// return pairs: _quorix (its QuadPair) and quorix._ext (the package's own,
// module-local, so that the package needs no _quorix).
#ifndef QUORIX_PYTHON_QUAD_PAIR_CLASS_HPP
#define QUORIX_PYTHON_QUAD_PAIR_CLASS_HPP

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <utility>

#include "quorix/quorix.hpp"

namespace quorix::python {

namespace py = pybind11;

// printf's %f: six decimals, never an exponent. Spelled out rather than left
// to std::to_string, whose floating-point format C++26 redefines.
inline std::string Fixed(double value) {
  const int length = std::snprintf(nullptr, 0, "%f", value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%f", value);
  return text;
}

inline std::string QuadPairRepr(const QuadPair& pair) {
  return "<QuadPair theta=" + Fixed(pair.theta) + ", weight=" + Fixed(pair.weight) + ">";
}

// An object made by QuadPair.__new__ (or a base type's __new__) without
// __init__ has no record yet; on its first use pybind11 allocates one with
// the type's operator_new, which by default returns raw memory, so the
// fields would read as whatever the allocator left there. This one makes
// the record of QuadPair(), 0.0 and 0.0. pybind11 frees it with the object.
inline void* NewDefaultQuadPair(std::size_t /*size*/) { return new QuadPair{0.0, 0.0}; }

// The class QuadPair in module m, named in messages as qualified_name.
//
// It has no pickled form. Left to the interpreter's defaults, protocols 2
// and up, copy.copy and copy.deepcopy raise the TypeError below, but
// protocols 0 and 1 and __reduce__ go through copyreg, which calls the
// constructor of pybind11's base type on the pair, and that constructor
// ends the process. With __reduce_ex__ and __reduce__ of its own, every
// path raises the same error. Options (py::module_local()) go to py::class_.
template <class... Options>
py::class_<QuadPair> BindQuadPairClass(py::module_& m, const char* doc, const std::string& qualified_name,
                                       const Options&... options) {
  const std::string no_pickling = "cannot pickle '" + qualified_name + "' object";
  auto refuse = [no_pickling] { throw py::type_error(no_pickling); };
  py::class_<QuadPair> cls(m, "QuadPair", doc, options...);
  cls.def(py::init<double, double>(), py::arg("theta"), py::arg("weight"),
          "Create a QuadPair from (theta, weight).")
      // The record's own default constructor leaves both fields unassigned,
      // which is right for the library's bulk use but must never show up as
      // garbage in Python: an argument-less QuadPair() holds 0.0 and 0.0.
      .def(py::init([] { return QuadPair{0.0, 0.0}; }))
      .def_readonly("theta", &QuadPair::theta, "Angle theta of the node (radians).")
      .def_readonly("weight", &QuadPair::weight, "Quadrature weight for this node.")
      .def("x", &QuadPair::x, "Return cos(theta): the node mapped to x-space.")
      .def("__repr__", &QuadPairRepr)
      .def(
          "__reduce_ex__", [refuse](const QuadPair&, int /*protocol*/) { refuse(); }, py::arg("protocol"))
      .def("__reduce__", [refuse](const QuadPair&) { refuse(); });
  // The class just made: a module-local one is found before a global one.
  py::detail::get_type_info(typeid(QuadPair))->operator_new = &NewDefaultQuadPair;
  return cls;
}

}  // namespace quorix::python

#endif  // QUORIX_PYTHON_QUAD_PAIR_CLASS_HPP
