// roots_legendre: the whole Gauss–Legendre rule for the package, the same
// bits as _quorix.roots_legendre, computed without the interpreter lock and
// handed to NumPy without a copy.
#include <pybind11/pybind11.h>

#include <cstdint>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/quorix.hpp"
#include "rule_arrays.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

constexpr const char* kRootsLegendreDoc =
    "roots_legendre(n) -> (x, w)\n"
    "\n"
    "The n-point Gauss\u2013Legendre rule, x ascending, bit for bit that of _quorix.roots_legendre(n),\n"
    "as two 1-D float64 arrays that share the library's result memory.";

}  // namespace

void bind_roots_legendre(py::module_& m) {
  m.def(
      "roots_legendre",
      [](python::IntegerArg<std::uint64_t> n) {
        return RulePairArrays([&n] { return roots_legendre(n.value); });
      },
      py::arg("n"), kRootsLegendreDoc);
}

}  // namespace quorix::python_ext
