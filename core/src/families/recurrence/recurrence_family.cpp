// The recurrence families' entries in the family table
// (recurrence_family.hpp): the engine's nodes written out as the elements
// of a rule in each form.
#include "families/recurrence/recurrence_family.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "families/recurrence/recurrence_coefficients.hpp"
#include "families/recurrence/recurrence_rule.hpp"
#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/end_gaps.hpp"
#include "rules/fill_rule.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::recurrence {
namespace {

// A node takes some 40 passes of the recurrence of n steps (bisection and
// Newton), which is how the loop's work is counted (team_size.hpp).
constexpr std::uint64_t kPassesPerNode = 40;

int TeamFor(std::uint64_t n, std::uint64_t count) {
  return TeamSize(count * n * kPassesPerNode, kNewtonRootStepsPerThread);
}

// The node in the given form, for an element measured from -1 (before the
// split) or from +1 in the end-angle forms.
double NodeInForm(NodeForm form, double x, bool from_minus_one) {
  switch (form) {
    case NodeForm::kCosine:
      return x;
    case NodeForm::kAngle:
      return std::acos(x);
    case NodeForm::kEndAngle:
      return std::acos(from_minus_one ? -x : x);
    case NodeForm::kEndGap:
      return OneMinusCos(std::acos(from_minus_one ? -x : x));
  }
  return x;
}

// The elements [first, first + count) of the rule of the matrix.
void FillFromCoefficients(const Coefficients& c, std::uint64_t split, std::uint64_t first,
                          std::uint64_t count, NodeForm form, WeightForm weights, double* nodes, double* w) {
  ParallelFor(count, TeamFor(c.n, count), [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t j = begin; j < end; ++j) {
      const std::uint64_t i = first + j;
      const RecurrenceNode node = NodeOf(c, c.n - i);
      nodes[j] = NodeInForm(form, node.x, i < split);
      w[j] = weights == WeightForm::kLog ? node.log_weight : node.weight;
    }
  });
}

}  // namespace

template <Family family>
Symmetry SymmetryOf(const FamilyParameters& p) {
  return IsSymmetric(family, p) ? Symmetry::kMirror : Symmetry::kNone;
}

template <Family family>
QuadPair Node(const FamilyParameters& p, std::uint64_t n, std::uint64_t k) {
  const RecurrenceNode node = NodeOf(CoefficientsOf(family, p, n), k);
  return {std::acos(node.x), node.weight};
}

template <Family family>
void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          WeightForm weights, double* nodes, double* w, FormulaPath /*path*/) {
  if (count == 0) return;
  const Coefficients c = CoefficientsOf(family, p, n);
  const std::uint64_t split = form == NodeForm::kCosine || form == NodeForm::kAngle ? 0 : NodesBelowZero(c);
  FillFromCoefficients(c, split, first, count, form, weights, nodes, w);
}

template <Family family>
std::uint64_t Split(const FamilyParameters& p, std::uint64_t n) {
  return NodesBelowZero(CoefficientsOf(family, p, n));
}

template <Family family>
ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n) {
  std::vector<double> x(n);
  std::vector<double> w(n);
  Fill<family>(p, n, 0, n, NodeForm::kCosine, WeightForm::kPlain, x.data(), w.data(), FormulaPath::kBest);
  const auto usable = [&](std::uint64_t i) { return w[i] > 0.0 && std::isfinite(w[i]); };
  std::uint64_t first = 0;
  while (first < n && !usable(first)) ++first;
  std::uint64_t end = n;
  while (end > first && !usable(end - 1)) --end;
  return {first, end - first};
}

template <Family family>
void Reference(const FamilyParameters& p, std::int32_t n, double* x, double* w) {
  const std::uint64_t order = n < 0 ? 0 : static_cast<std::uint64_t>(n);
  if (n < 0) CheckOrder("family_reference_rule", 0, kMinOrder, kMaxOrder);
  CheckRuleBuffers("family_reference_rule", order, kMinOrder, x, w, kMaxOrder);
  Fill<family>(p, order, 0, order, NodeForm::kCosine, WeightForm::kPlain, x, w, FormulaPath::kBest);
}

#define QUORIX_RECURRENCE_FAMILY(family)                                                                     \
  template Symmetry SymmetryOf<family>(const FamilyParameters&);                                             \
  template QuadPair Node<family>(const FamilyParameters&, std::uint64_t, std::uint64_t);                     \
  template void Fill<family>(const FamilyParameters&, std::uint64_t, std::uint64_t, std::uint64_t, NodeForm, \
                             WeightForm, double*, double*, FormulaPath);                                     \
  template std::uint64_t Split<family>(const FamilyParameters&, std::uint64_t);                              \
  template ElementRange WeightRange<family>(const FamilyParameters&, std::uint64_t);                         \
  template void Reference<family>(const FamilyParameters&, std::int32_t, double*, double*);

QUORIX_RECURRENCE_FAMILY(Family::kJacobi)
QUORIX_RECURRENCE_FAMILY(Family::kHermite)
QUORIX_RECURRENCE_FAMILY(Family::kLaguerre)

#undef QUORIX_RECURRENCE_FAMILY

}  // namespace quorix::detail::recurrence
