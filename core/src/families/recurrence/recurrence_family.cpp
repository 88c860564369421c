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
#include "rules/fill_rule.hpp"
#include "rules/slice_loop.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::recurrence {
namespace {

// A node takes some 40 passes of the recurrence of n steps (bisection and
// Newton), which is how the loop's work is counted (team_size.hpp).
constexpr std::uint64_t kPassesPerNode = 40;

int TeamFor(std::uint64_t n, std::uint64_t count) {
  return TeamSize(count * n * kPassesPerNode, kNewtonRootStepsPerThread);
}

// The angle phi of a node from the end of [-1, 1] at distance r from it,
// r = 1 - cos(phi) = 2 sin^2(phi/2): to full relative accuracy for the
// small distances at the ends, where acos(x) would have lost it.
double EndAngleOfGap(double r) { return 2.0 * std::asin(std::sqrt(0.5 * r)); }

// The distance of the node from -1 or +1, formed in double-double from the
// double-double node and rounded once.
double EndGap(const DoubleDouble& x, bool from_minus_one) {
  return Nearest(from_minus_one ? Add(x, 1.0) : Add(Negate(x), 1.0));
}

// The node in the given form, for an element measured from -1 (before the
// split) or from +1 in the end-angle forms: its x; its angle theta, acos(x)
// in the middle of [-1, 1], where it is well conditioned, and from the
// distance to the nearer end beyond (pi - phi near -1, with pi to 2^-106);
// its end angle phi;
// or that end's distance 1 -+ x.
double NodeInForm(NodeForm form, const DoubleDouble& x, bool from_minus_one) {
  switch (form) {
    case NodeForm::kCosine:
      return Nearest(x);
    case NodeForm::kAngle: {
      if (std::fabs(x.hi) < 0.5) return std::acos(Nearest(x));
      const bool below_zero = x.hi < 0.0;
      const double phi = EndAngleOfGap(EndGap(x, below_zero));
      // pi - phi from pi in double-double (kPi + kPiLow), rounded once.
      return below_zero ? Nearest(Add(TwoSum(kPi, -phi), kPiLow)) : phi;
    }
    case NodeForm::kEndAngle:
      return EndAngleOfGap(EndGap(x, from_minus_one));
    case NodeForm::kEndGap:
      return EndGap(x, from_minus_one);
  }
  return Nearest(x);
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
  return {NodeInForm(NodeForm::kAngle, node.x, false), node.weight};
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
