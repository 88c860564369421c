// Gauss–Radau rules (fixed node -1) for the package: single nodes (quorix.RadauPair) and
// whole rules in end-angle form, which quorix.gauss_radau maps to [a, b].
#include <pybind11/pybind11.h>

#include <cstdint>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/quorix.hpp"
#include "rule_arrays.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

constexpr const char* kRadauPairDoc =
    "RadauPair(n, k)\n"
    "\n"
    "Node k (1 <= k <= n, k = 1 nearest x = +1, angles ascending; k = n is the fixed node -1) of\n"
    "the n-point Gauss\u2013Radau rule on [-1, 1], n >= 1, as a QuadPair (theta, weight), in\n"
    "constant time. ValueError outside the domain.";

constexpr const char* kRadauEndAnglesDoc =
    "radau_end_angles(n) -> (phi, w)\n"
    "\n"
    "The n-point Gauss\u2013Radau rule with the fixed node -1, nodes ascending, each as its angle\n"
    "from the end it is measured from: x = -cos(phi) for the elements before (n + 1) // 2 (the\n"
    "fixed node first, phi = 0), x = cos(phi) from there on.";

}  // namespace

void bind_radau(py::module_& m) {
  m.def(
      "RadauPair",
      [](IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> k) {
        return quorix::RadauPair(n.value, k.value);
      },
      py::arg("n"), py::arg("k"), kRadauPairDoc);
  m.def(
      "radau_end_angles",
      [](IntegerArg<std::uint64_t> n) {
        // An empty slice checks the order before anything is allocated:
        // ValueError below 1 and above 2**53 - 1, and then MemoryError for a
        // rule that does not fit in memory.
        radau_end_angles_slice(n.value, 0, 0, nullptr, nullptr);
        return RuleArrays(n.value, [&n](double* phi, double* w) { radau_end_angles(n.value, phi, w); });
      },
      py::arg("n"), kRadauEndAnglesDoc);
}

}  // namespace quorix::python_ext
