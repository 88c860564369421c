// The Python type QuadPair and the module function GLPair.
#include <cstdint>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quad_pair_class.hpp"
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

}  // namespace

void bind_quad_pair(py::module_& m) {
  BindQuadPairClass(m, kQuadPairDoc, "_quorix.QuadPair");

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
