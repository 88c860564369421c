// The package's pair type, quorix.QuadPair: the single nodes of the package
// (LobattoPair, RadauPair) are returned as it. It is _quorix's QuadPair
// class made again, local to this module, so that the package imports
// without _quorix (which is made for one interpreter version only): in an
// interpreter that has both, each module returns its own class.
#include <pybind11/pybind11.h>

#include "bindings.hpp"
#include "quad_pair_class.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

constexpr const char* kQuadPairDoc =
    "A single node/weight pair of a Gauss rule: theta, the node's angle in radians "
    "(0 <= theta <= pi, the node x = cos(theta)), and weight, its quadrature weight.";

}  // namespace

void bind_quad_pair(py::module_& m) {
  python::BindQuadPairClass(m, kQuadPairDoc, "quorix.QuadPair", py::module_local());
}

}  // namespace quorix::python_ext
