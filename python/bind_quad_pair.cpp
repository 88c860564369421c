// The Python type QuadPair and the module function GLPair.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python {
namespace {

constexpr const char* kQuadPairDoc =
    "\n"
    "A single Gauss\u2013Legendre node/weight pair.\n"
    "\n"
    "Attributes\n"
    "----------\n"
    "theta : float   \u2013 angle in radians  (0 <= theta <= pi)\n"
    "weight: float   \u2013 quadrature weight\n";

constexpr const char* kGLPairDoc =
    "\n"
    "Return the *k*-th Gauss\u2013Legendre node/weight pair for *n* points.\n"
    "\n"
    "Parameters\n"
    "----------\n"
    "n : int\n"
    "    Quadrature order (number of nodes).\n"
    "k : int\n"
    "    1-based index of the desired node (1 \u2264 k \u2264 n).\n"
    "\n"
    "Returns\n"
    "-------\n"
    "QuadPair\n";

// printf's %f: six decimals, never an exponent. Spelled out rather than left
// to std::to_string, whose floating-point format C++26 redefines.
std::string Fixed(double value) {
  const int length = std::snprintf(nullptr, 0, "%f", value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%f", value);
  return text;
}

std::string Repr(const QuadPair& pair) {
  return "<QuadPair theta=" + Fixed(pair.theta) + ", weight=" + Fixed(pair.weight) + ">";
}

// An object made by QuadPair.__new__ (or a base type's __new__) without
// __init__ has no record yet; on its first use pybind11 allocates one with
// the type's operator_new, which by default returns raw memory, so the
// fields would read as whatever the allocator left there. This one makes
// the record of QuadPair(), 0.0 and 0.0. pybind11 frees it with the object.
void* NewDefaultRecord(std::size_t /*size*/) { return new QuadPair{0.0, 0.0}; }

// QuadPair has no pickled form. Left to the interpreter's defaults,
// protocols 2 and up, copy.copy and copy.deepcopy raise this TypeError, but
// protocols 0 and 1 and __reduce__ go through copyreg, which calls the
// constructor of pybind11's base type on the pair, and that constructor
// ends the process. With __reduce_ex__ and __reduce__ of its own, every
// path raises the same error.
[[noreturn]] void RefusePickling() { throw py::type_error("cannot pickle '_quorix.QuadPair' object"); }

}  // namespace

void bind_quad_pair(py::module_& m) {
  py::class_<QuadPair>(m, "QuadPair", kQuadPairDoc)
      .def(py::init<double, double>(), py::arg("theta"), py::arg("weight"),
           "Create a QuadPair from (theta, weight).")
      // The record's own default constructor leaves both fields unassigned,
      // which is right for the library's bulk use but must never show up as
      // garbage in Python: an argument-less QuadPair() holds 0.0 and 0.0.
      .def(py::init([] { return QuadPair{0.0, 0.0}; }))
      .def_readonly("theta", &QuadPair::theta, "Angle theta of the node (radians).")
      .def_readonly("weight", &QuadPair::weight, "Quadrature weight for this node.")
      .def("x", &QuadPair::x, "Return cos(theta): the node mapped to x-space.")
      .def("__repr__", &Repr)
      .def(
          "__reduce_ex__", [](const QuadPair&, int /*protocol*/) { RefusePickling(); }, py::arg("protocol"))
      .def("__reduce__", [](const QuadPair&) { RefusePickling(); });
  py::detail::get_type_info(typeid(QuadPair))->operator_new = &NewDefaultRecord;

  // No range check here: the library owns the domain and reports a violation
  // as std::domain_error, which reaches Python as ValueError.
  m.def(
      "GLPair",
      [](IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> k) {
        return quorix::GLPair(n.value, k.value);
      },
      py::arg("n"), py::arg("k"), kGLPairDoc);
}

}  // namespace quorix::python
