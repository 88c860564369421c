// Gauss–Lobatto rules for the package: single nodes (quorix.LobattoPair) and
// whole rules in end-angle form, which quorix.gauss_lobatto maps to [a, b].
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

constexpr const char* kLobattoPairDoc =
    "LobattoPair(n, k)\n"
    "\n"
    "Node k (1 <= k <= n, k = 1 at x = +1, angles ascending) of the n-point Gauss\u2013Lobatto rule\n"
    "on [-1, 1], n >= 2, as a QuadPair (theta, weight), in constant time. ValueError outside the\n"
    "domain.";

constexpr const char* kLobattoEndAnglesDoc =
    "lobatto_end_angles(n) -> (phi, w)\n"
    "\n"
    "The n-point Gauss\u2013Lobatto rule, nodes ascending, each as its angle from the nearer end of\n"
    "[-1, 1]: x = -cos(phi) for the elements before n // 2, x = cos(phi) from there on.";

}  // namespace

void bind_lobatto(py::module_& m) {
  m.def(
      "LobattoPair",
      [](IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> k) {
        return quorix::LobattoPair(n.value, k.value);
      },
      py::arg("n"), py::arg("k"), kLobattoPairDoc);
  m.def(
      "lobatto_end_angles",
      [](IntegerArg<std::uint64_t> n) {
        // An empty slice checks the order before anything is allocated:
        // ValueError below 2 and above 2**53 - 1, and then MemoryError for a
        // rule that does not fit in memory.
        lobatto_end_angles_slice(n.value, 0, 0, nullptr, nullptr);
        return RuleArrays(n.value, [&n](double* phi, double* w) { lobatto_end_angles(n.value, phi, w); });
      },
      py::arg("n"), kLobattoEndAnglesDoc);
}

}  // namespace quorix::python_ext
