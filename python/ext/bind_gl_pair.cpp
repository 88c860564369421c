// Gauss–Legendre single nodes for the package: quorix.GLPair, shaped like
// quorix.LobattoPair and quorix.RadauPair (bind_lobatto.cpp, bind_radau.cpp).
#include <pybind11/pybind11.h>

#include <cstdint>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

constexpr const char* kGLPairDoc =
    "GLPair(n, k)\n"
    "\n"
    "Node k (1 <= k <= n, k = 1 nearest x = +1, angles ascending) of the n-point Gauss\u2013Legendre\n"
    "rule on [-1, 1], n >= 1, as a QuadPair (theta, weight), in constant time. ValueError outside\n"
    "the domain.";

}  // namespace

void bind_gl_pair(py::module_& m) {
  m.def(
      "GLPair",
      [](IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> k) {
        return quorix::GLPair(n.value, k.value);
      },
      py::arg("n"), py::arg("k"), kGLPairDoc);
}

}  // namespace quorix::python_ext
