// Every rule family of the library's family table for the package, by name:
// FAMILIES maps each family's name to its number, and family_rule computes a
// whole rule of any family without the interpreter lock. The package's
// functions of a family (quorix._chebyshev) are built on it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <map>
#include <string>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rule_arrays.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

constexpr const char* kFamilyRuleDoc =
    "family_rule(family, n) -> (x, w)\n"
    "\n"
    "The n-point rule of the family numbered `family` (a value of FAMILIES), nodes x ascending\n"
    "on [-1, 1], with their weights, computed without the interpreter lock. ValueError for an\n"
    "unknown family or an order below the family's least, MemoryError for a rule too large.";

}  // namespace

void bind_families(py::module_& m) {
  std::map<std::string, int> families;
  for (const Family family : quorix::kFamilies) families[family_name(family)] = static_cast<int>(family);
  m.attr("FAMILIES") = families;
  m.def(
      "family_rule",
      [](int number, IntegerArg<std::uint64_t> n) {
        const auto family = static_cast<Family>(number);
        // An empty slice checks the family and the order before anything is
        // allocated (ValueError), and then MemoryError for a rule that does
        // not fit in memory.
        family_slice(family, n.value, 0, 0, Form::kX, Accuracy::kFast, nullptr, nullptr);
        return RuleArrays(n.value, [&](double* x, double* w) {
          family_slice(family, n.value, 0, n.value, Form::kX, Accuracy::kFast, x, w);
        });
      },
      py::arg("family"), py::arg("n"), kFamilyRuleDoc);
}

}  // namespace quorix::python_ext
