// Gauss–Jacobi rules: single nodes and the plans of the rule loop
// (slice_loop.hpp) over the node by index of jacobi_ends.hpp.
//
// A symmetric rule (alpha == beta) runs over its mirror pairs, each node of
// the first half computed from +1 and stored with its reflection: exactly
// antisymmetric. Any other runs over its elements, each computed from its
// nearer end. The Chebyshev parameters route to the Chebyshev rows' closed
// forms, whose values are correctly rounded: the same bits as those rows.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "families/chebyshev/chebyshev_family.hpp"
#include "families/chebyshev/chebyshev_node.hpp"
#include "families/jacobi/jacobi_ends.hpp"
#include "families/jacobi/jacobi_family.hpp"
#include "families/jacobi/jacobi_recurrence.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"
#include "rules/unimodal_weight_range.hpp"
#include "special/constants.hpp"

namespace quorix::detail::jacobi {
namespace {

// Estimated cost of one node, for the team size: the expansion's about
// what a Gauss–Legendre formula node costs several times over (a Bessel
// zero, four series, five transcendental calls); the recurrence's grows with
// the order (a bisection and four evaluations of n steps).
constexpr std::uint64_t kExpansionNodeNs = 6 * kFormulaNodeNs;
constexpr std::uint64_t kRecurrenceStepNs = 150;
// The largest order the recurrence region serves: its O(n^2) work takes
// some seconds there (large parameters, whose expansion needs
// N > 11 max(|alpha|, |beta|)).
constexpr std::uint64_t kMaxRecurrenceOrder = 20000;

void CheckRecurrenceOrder(const FamilyParameters& p, std::uint64_t n) {
  if (n > kMaxRecurrenceOrder && n <= RecurrenceMaxOrder(p.alpha, p.beta)) {
    char message[320];
    std::snprintf(message, sizeof message,
                  "jacobi: order %llu with alpha = %.17g, beta = %.17g needs the three-term recurrence, "
                  "which serves orders up to %llu (the expansion holds from n + (alpha + beta + 1)/2 = "
                  "11 max(|alpha|, |beta|) on)",
                  static_cast<unsigned long long>(n), p.alpha, p.beta,
                  static_cast<unsigned long long>(kMaxRecurrenceOrder));
    throw std::domain_error(message);
  }
}

bool IsUsable(double w) { return w > 0.0 && std::isfinite(w); }

std::optional<chebyshev::Kind> ChebyshevKindOf(const FamilyParameters& p) {
  const bool a_minus = p.alpha == -0.5;
  const bool a_plus = p.alpha == 0.5;
  const bool b_minus = p.beta == -0.5;
  const bool b_plus = p.beta == 0.5;
  if (a_minus && b_minus) return chebyshev::Kind::kFirst;
  if (a_plus && b_plus) return chebyshev::Kind::kSecond;
  if (a_minus && b_plus) return chebyshev::Kind::kThird;
  if (a_plus && b_minus) return chebyshev::Kind::kFourth;
  return std::nullopt;
}

// Calls body(kind constant) with the Chebyshev kind as a template argument.
template <class Body>
void WithKind(chebyshev::Kind kind, const Body& body) {
  switch (kind) {
    case chebyshev::Kind::kFirst:
      return body(std::integral_constant<chebyshev::Kind, chebyshev::Kind::kFirst>{});
    case chebyshev::Kind::kSecond:
      return body(std::integral_constant<chebyshev::Kind, chebyshev::Kind::kSecond>{});
    case chebyshev::Kind::kThird:
      return body(std::integral_constant<chebyshev::Kind, chebyshev::Kind::kThird>{});
    case chebyshev::Kind::kFourth:
      return body(std::integral_constant<chebyshev::Kind, chebyshev::Kind::kFourth>{});
  }
}

// Both ends of one rule; for alpha == beta the second is the first.
struct RulePlan {
  std::uint64_t n;
  std::uint64_t split;
  EndPlan left;
  EndPlan right;

  RulePlan(const FamilyParameters& p, std::uint64_t order, FormulaPath path)
      : n(order),
        split(SplitIndex(order, p.alpha, p.beta)),
        left(EndPlanOf(order, p.alpha, p.beta, path)),
        right(p.alpha == p.beta ? EndPlan{} : EndPlanOf(order, p.beta, p.alpha, path)) {}

  // Node k counted from +1, and whether it was computed from -1.
  EndValues NodeFromPlusOne(std::uint64_t k, bool log_weight, bool& from_minus_one) const {
    from_minus_one = k > split;
    return from_minus_one ? EndNode(right, n + 1 - k, log_weight) : EndNode(left, k, log_weight);
  }

  // Node u of the first half of a symmetric rule, from +1; the centre of an
  // odd rule is at pi/2 exactly, whose nearest double it takes.
  EndValues MirrorUnit(std::uint64_t u, bool log_weight) const {
    EndValues v = EndNode(left, u, log_weight);
    if (2 * u - 1 == n) v.phi = kHalfPi;
    return v;
  }

  std::uint64_t NodesPerThread() const {
    if (!left.recurrence) return kWorkPerThreadNs / kExpansionNodeNs;
    const std::uint64_t node_ns = kRecurrenceStepNs * n;
    return node_ns >= kWorkPerThreadNs ? 1 : kWorkPerThreadNs / node_ns;
  }
};

template <Symmetry symmetry, NodeForm form>
struct Plan {
  static constexpr Symmetry kSymmetry = symmetry;
  static constexpr std::uint64_t kUnitsPerCut = 1;
  SliceOut out;
  const RulePlan& rule;
  bool log_weights;

  int Team(std::uint64_t, std::uint64_t units) const { return TeamSize(units, rule.NodesPerThread()); }
  RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    for (std::uint64_t u = begin; u < end; ++u) {
      if constexpr (kSymmetry == Symmetry::kMirror) {
        // Unit u is node u of the first half, measured from +1.
        const EndValues v = rule.MirrorUnit(u, log_weights);
        StoreUnits<form, kMirrorImage>(out, u, NodeOfAngle(v.phi, v.weight), left, right);
      } else {
        bool from_minus_one = false;
        const EndValues v = rule.NodeFromPlusOne(out.n - out.first - u, log_weights, from_minus_one);
        StoreElements<form, kElementImage>(out, u, NodeOfAngle(v.phi, v.weight), from_minus_one);
      }
    }
  }
};

void TakeLogarithms(std::uint64_t count, double* w) {
  for (std::uint64_t i = 0; i < count; ++i) w[i] = std::log(w[i]);
}

}  // namespace

Symmetry SymmetryOf(const FamilyParameters& p) {
  return p.alpha == p.beta ? Symmetry::kMirror : Symmetry::kNone;
}

QuadPair Node(const FamilyParameters& p, std::uint64_t n, std::uint64_t k, WeightForm weights) {
  const bool log_weight = weights == WeightForm::kLog;
  if (const auto kind = ChebyshevKindOf(p)) {
    QuadPair node{};
    WithKind(*kind, [&](auto tag) { node = chebyshev::Node<decltype(tag)::value>(n, k); });
    if (log_weight) node.weight = std::log(node.weight);
    return node;
  }
  CheckRecurrenceOrder(p, n);
  if (k <= SplitIndex(n, p.alpha, p.beta)) {
    EndValues v = EndNode(EndPlanOf(n, p.alpha, p.beta), k, log_weight);
    if (p.alpha == p.beta && 2 * k - 1 == n) v.phi = kHalfPi;
    return {v.phi, v.weight};
  }
  const EndValues v = EndNode(EndPlanOf(n, p.beta, p.alpha), n + 1 - k, log_weight);
  return {kPi - v.phi, v.weight};
}

void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          WeightForm weights, double* nodes, double* w, FormulaPath path) {
  if (count == 0) return;
  const bool log_weights = weights == WeightForm::kLog;
  if (const auto kind = ChebyshevKindOf(p)) {
    WithKind(*kind,
             [&](auto tag) { chebyshev::Fill<decltype(tag)::value>(n, first, count, form, nodes, w, path); });
    if (log_weights) TakeLogarithms(count, w);
    return;
  }
  CheckRecurrenceOrder(p, n);
  const RulePlan rule(p, n, path);
  WithForm(form, [&](auto tag) {
    constexpr NodeForm kForm = decltype(tag)::value;
    if (SymmetryOf(p) == Symmetry::kMirror) {
      FillSlice(Plan<Symmetry::kMirror, kForm>{{n, first, nodes, w}, rule, log_weights}, n, first, count);
    } else {
      FillSlice(Plan<Symmetry::kNone, kForm>{{n, first, nodes, w}, rule, log_weights}, n, first, count);
    }
  });
}

std::uint64_t Split(const FamilyParameters& p, std::uint64_t n) {
  if (const auto kind = ChebyshevKindOf(p)) {
    std::uint64_t split = 0;
    WithKind(*kind, [&](auto tag) { split = chebyshev::Split<decltype(tag)::value>(n); });
    return split;
  }
  return n - SplitIndex(n, p.alpha, p.beta);
}

// The weights rise from each end to one peak (where the weight function
// (1 - x)^alpha (1 + x)^beta times the spacing of the nodes is largest):
// UnimodalWeightRange finds the usable ones from single nodes. A rule whose two
// end weights are usable and whose mass is finite has every weight usable
// (each lies between those and the mass): two nodes decide it.
ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n) {
  CheckRecurrenceOrder(p, n);
  // Element i is node n - i.
  const auto weight = [&](std::uint64_t i) { return Node(p, n, n - i, WeightForm::kPlain).weight; };
  const auto log_weight = [&](std::uint64_t i) { return Node(p, n, n - i, WeightForm::kLog).weight; };
  if (IsUsable(weight(0)) && IsUsable(weight(n - 1)) &&
      MassOf(p.alpha, p.beta).log < std::log(std::numeric_limits<double>::max())) {
    return {0, n};
  }
  return UnimodalWeightRange(n, log_weight, weight);
}

}  // namespace quorix::detail::jacobi
