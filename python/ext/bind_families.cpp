// Every rule family of the library's family table for the package, by name:
// FAMILIES maps each family's name to its number; family_rule and
// family_angles compute a whole rule of any family, with its parameters and
// its weights plain or as logarithms, without the interpreter lock;
// family_node gives one node and family_weight_range the elements whose
// plain weights are in the double range. The package's functions of a
// family (quorix._chebyshev, ...) are built on them.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rule_arrays.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

// The interval of a rule mapped from [-1, 1].
using Interval = std::optional<std::pair<double, double>>;

constexpr const char* kFamilyRuleDoc =
    "family_rule(family, n, alpha=0.0, beta=0.0, *, log_weights=False, interval=None) -> (x, w)\n"
    "\n"
    "The n-point rule of the family numbered `family` (a value of FAMILIES) with the parameters\n"
    "alpha and beta of its weight function (Jacobi: both; Laguerre: alpha; the others none),\n"
    "nodes x ascending, with their weights or (log_weights) the weights' natural logarithms,\n"
    "computed without the interpreter lock. interval=(a, b) maps a rule on [-1, 1] to [a, b].\n"
    "Plain weights beyond the double range are inf. ValueError for an unknown family, an order\n"
    "out of range, bad parameters or an interval for a family on an unbounded range;\n"
    "MemoryError for a rule too large.";

constexpr const char* kFamilyAnglesDoc =
    "family_angles(family, n, alpha=0.0, beta=0.0, *, log_weights=False) -> (theta, w)\n"
    "\n"
    "The rule of family_rule with the angles theta of its nodes, x = cos(theta), for the\n"
    "families on [-1, 1] (ValueError for the others, and as family_rule).";

constexpr const char* kFamilyWeightRangeDoc =
    "family_weight_range(family, n, alpha=0.0, beta=0.0) -> (first, count)\n"
    "\n"
    "The elements [first, first + count) of the rule whose plain weights are nonzero and finite.";

constexpr const char* kFamilyNodeDoc =
    "family_node(family, n, k, alpha=0.0, beta=0.0, *, log_weights=False) -> (x, w)\n"
    "\n"
    "Node k of the n-point rule (k = 1 the largest; element n - k of the rule), its x and its\n"
    "weight or log weight. ValueError unless 1 <= k <= n, and as family_rule.";

WeightForm WeightFormOf(bool log_weights) { return log_weights ? WeightForm::kLog : WeightForm::kPlain; }

// The rule in the given form into new arrays: an empty slice checks every
// argument before anything is allocated (ValueError), and then MemoryError
// for a rule that does not fit in memory.
python::ArrayPair RuleInForm(const RuleFamily& family, std::uint64_t n, Form form, WeightForm weights,
                             double a, double b) {
  family_slice(family, n, 0, 0, form, Accuracy::kFast, weights, nullptr, nullptr, a, b);
  return RuleArrays(n, [&](double* x, double* w) {
    family_slice(family, n, 0, n, form, Accuracy::kFast, weights, x, w, a, b);
  });
}

RuleFamily FamilyOf(int number, double alpha, double beta) {
  return {static_cast<Family>(number), alpha, beta};
}

}  // namespace

void bind_families(py::module_& m) {
  std::map<std::string, int> families;
  for (const Family family : quorix::kFamilies) families[family_name(family)] = static_cast<int>(family);
  m.attr("FAMILIES") = families;
  m.def(
      "family_rule",
      [](int number, IntegerArg<std::uint64_t> n, double alpha, double beta, bool log_weights,
         const Interval& interval) {
        const Form form = interval ? Form::kMapped : Form::kX;
        const auto [a, b] = interval.value_or(std::pair<double, double>{-1.0, 1.0});
        return RuleInForm(FamilyOf(number, alpha, beta), n.value, form, WeightFormOf(log_weights), a, b);
      },
      py::arg("family"), py::arg("n"), py::arg("alpha") = 0.0, py::arg("beta") = 0.0, py::kw_only(),
      py::arg("log_weights") = false, py::arg("interval") = py::none(), kFamilyRuleDoc);
  m.def(
      "family_angles",
      [](int number, IntegerArg<std::uint64_t> n, double alpha, double beta, bool log_weights) {
        return RuleInForm(FamilyOf(number, alpha, beta), n.value, Form::kAngle, WeightFormOf(log_weights),
                          -1.0, 1.0);
      },
      py::arg("family"), py::arg("n"), py::arg("alpha") = 0.0, py::arg("beta") = 0.0, py::kw_only(),
      py::arg("log_weights") = false, kFamilyAnglesDoc);
  m.def(
      "family_weight_range",
      [](int number, IntegerArg<std::uint64_t> n, double alpha, double beta) {
        const RuleFamily family = FamilyOf(number, alpha, beta);
        ElementRange range{};
        {
          const py::gil_scoped_release unlocked;
          range = family_weight_range(family, n.value);
        }
        return std::pair<std::uint64_t, std::uint64_t>{range.first, range.count};
      },
      py::arg("family"), py::arg("n"), py::arg("alpha") = 0.0, py::arg("beta") = 0.0, kFamilyWeightRangeDoc);
  m.def(
      "family_node",
      [](int number, IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> k, double alpha, double beta,
         bool log_weights) {
        const FamilyElement element =
            family_element(FamilyOf(number, alpha, beta), n.value, k.value, WeightFormOf(log_weights));
        return std::pair<double, double>{element.x, element.weight};
      },
      py::arg("family"), py::arg("n"), py::arg("k"), py::arg("alpha") = 0.0, py::arg("beta") = 0.0,
      py::kw_only(), py::arg("log_weights") = false, kFamilyNodeDoc);
}

}  // namespace quorix::python_ext
