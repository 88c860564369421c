// Correctly rounded rules and nodes: every angle, node and weight the double
// nearest to the exact value (quorix::GLNodeCorrectlyRounded and the
// *_correctly_rounded rule functions of the core).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <tuple>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/quorix.hpp"
#include "rule_arrays.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

constexpr const char* kRootsLegendreDoc =
    "Return (x, w) for the Gauss\u2013Legendre rule of order n with every node and weight the double "
    "nearest to the exact value: x ascending, as two 1-D float64 arrays that share the library's "
    "result memory.";
constexpr const char* kLegendreAnglesDoc =
    "Return (theta, w) for the Gauss\u2013Legendre rule of order n, correctly rounded: theta[i] is the "
    "angle of the node of roots_legendre_correctly_rounded(n)[0][i] (descending from near pi).";
constexpr const char* kNodeDoc =
    "Return (theta, weight, x) of node k (1-based) of the Gauss\u2013Legendre rule of order n, each the "
    "double nearest to the exact value.";

python::ArrayPair LegendreAngles(IntegerArg<std::uint64_t> n) {
  // An empty slice checks the order (std::domain_error above kMaxOrder)
  // before anything is allocated.
  legendre_angles_correctly_rounded_slice(n.value, 0, 0, nullptr, nullptr);
  return RuleArrays(n.value, [n](double* theta, double* w) {
    legendre_angles_correctly_rounded_slice(n.value, 0, n.value, theta, w);
  });
}

std::tuple<double, double, double> Node(IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> k) {
  // A node that the formula leaves undecided takes Newton's method on the
  // recurrence, O(n) steps: the interpreter lock is released meanwhile.
  CorrectlyRoundedNode node{};
  {
    const py::gil_scoped_release unlocked;
    node = GLNodeCorrectlyRounded(n.value, k.value);
  }
  return {node.theta, node.weight, node.x};
}

}  // namespace

void bind_correctly_rounded(py::module_& m) {
  m.def(
      "roots_legendre_correctly_rounded",
      [](IntegerArg<std::uint64_t> n) {
        return RulePairArrays([&n] { return roots_legendre_correctly_rounded(n.value); });
      },
      py::arg("n"), kRootsLegendreDoc);
  m.def("legendre_angles_correctly_rounded", &LegendreAngles, py::arg("n"), kLegendreAnglesDoc);
  m.def("gl_node_correctly_rounded", &Node, py::arg("n"), py::arg("k"), kNodeDoc);
}

}  // namespace quorix::python_ext
