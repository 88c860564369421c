// Gauss–Jacobi rules: single nodes and the plans of the rule loop
// (slice_loop.hpp) over the node by index of jacobi_ends.hpp.
//
// A symmetric rule (alpha == beta) runs over its mirror pairs, each node of
// the first half computed from +1 and stored with its reflection: exactly
// antisymmetric. Any other runs over its elements, each computed from its
// nearer end. The Chebyshev parameters route to the Chebyshev rows' closed
// forms, whose values are correctly rounded: the same bits as those rows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "families/chebyshev/chebyshev_family.hpp"
#include "families/chebyshev/chebyshev_node.hpp"
#include "families/jacobi/jacobi_ends.hpp"
#include "families/jacobi/jacobi_family.hpp"
#include "families/jacobi/jacobi_march.hpp"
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
// three times a Gauss–Legendre formula node (a Bessel zero, four series,
// pow and exp, in vector lanes: measured by BM_JacobiBeside); the
// recurrence's grows with the order (a bisection and four evaluations of n
// steps); the march's is some steps of Taylor series in double-double, and a
// restart by the recurrence per segment.
constexpr std::uint64_t kExpansionNodeNs = 3 * kFormulaNodeNs;
constexpr std::uint64_t kRecurrenceStepNs = 150;
constexpr std::uint64_t kMarchNodeNs = 10000;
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

  // Nodes k_low, ..., k_high counted from +1 into out[k - k_low], each
  // from its nearer end (those beyond the split from -1, as nodes
  // n + 1 - k of that end, which come in the opposite order).
  void NodesFromPlusOne(std::uint64_t k_low, std::uint64_t k_high, bool log_weight, EndValues* out) const {
    if (k_low <= split) EndNodes(left, k_low, std::min(k_high, split) - k_low + 1, log_weight, out);
    if (k_high > split) {
      const std::uint64_t k_from = std::max(k_low, split + 1);
      EndValues* from_minus_one = out + (k_from - k_low);
      const std::uint64_t count = k_high - k_from + 1;
      EndNodes(right, n + 1 - k_high, count, log_weight, from_minus_one);
      std::reverse(from_minus_one, from_minus_one + count);
    }
  }

  // Nodes u_first, ... (count of them) of the first half of a symmetric
  // rule, from +1; the centre of an odd rule is at pi/2 exactly, whose
  // nearest double it takes.
  void MirrorUnits(std::uint64_t u_first, std::uint64_t count, bool log_weight, EndValues* out) const {
    EndNodes(left, u_first, count, log_weight, out);
    if (n % 2 == 1 && (n + 1) / 2 >= u_first && (n + 1) / 2 < u_first + count)
      out[(n + 1) / 2 - u_first].phi = kHalfPi;
  }

  // Node k counted from +1, and whether it was computed from -1.
  EndValues NodeFromPlusOne(std::uint64_t k, EndCursor& from_left, EndCursor& from_right,
                            bool& from_minus_one) const {
    from_minus_one = k > split;
    return from_minus_one ? from_right.Node(n + 1 - k) : from_left.Node(k);
  }

  // Node u of the first half of a symmetric rule, from +1; the centre of an
  // odd rule is at pi/2 exactly, whose nearest double it takes.
  EndValues MirrorUnit(std::uint64_t u, EndCursor& from_left) const {
    EndValues v = from_left.Node(u);
    if (2 * u - 1 == n) v.phi = kHalfPi;
    return v;
  }

  std::uint64_t NodesPerThread() const {
    if (!left.recurrence) return kWorkPerThreadNs / kExpansionNodeNs;
    if (left.march) return std::max(kMarchSegment, kWorkPerThreadNs / kMarchNodeNs);
    const std::uint64_t node_ns = kRecurrenceStepNs * n;
    return node_ns >= kWorkPerThreadNs ? 1 : kWorkPerThreadNs / node_ns;
  }
};

// A plan of the march cuts its stretches at multiples of a segment: a
// stretch marches from its segment's restart, so one of fewer nodes would
// march the same zeros as its neighbours again.
template <Symmetry symmetry, NodeForm form, std::uint64_t units_per_cut>
struct Plan {
  static constexpr Symmetry kSymmetry = symmetry;
  static constexpr std::uint64_t kUnitsPerCut = units_per_cut;
  SliceOut out;
  const RulePlan& rule;
  bool log_weights;

  int Team(std::uint64_t, std::uint64_t units) const { return TeamSize(units, rule.NodesPerThread()); }
  RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    if constexpr (kUnitsPerCut > 1) {
      MarchedUnits(begin, end, left, right);
    } else {
      UnitsInRuns(begin, end, left, right);
    }
  }

  // The march: node by node through cursors that keep their segment.
  void MarchedUnits(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    EndCursor from_left(rule.left, log_weights);
    EndCursor from_right(rule.right, log_weights);
    for (std::uint64_t u = begin; u < end; ++u) {
      if constexpr (kSymmetry == Symmetry::kMirror) {
        // Unit u is node u of the first half, measured from +1.
        const EndValues v = rule.MirrorUnit(u, from_left);
        StoreUnits<form, kMirrorImage>(out, u, NodeOfAngle(v.phi, v.weight), left, right);
      } else {
        bool from_minus_one = false;
        const EndValues v =
            rule.NodeFromPlusOne(out.n - out.first - u, from_left, from_right, from_minus_one);
        StoreElements<form, kElementImage>(out, u, NodeOfAngle(v.phi, v.weight), from_minus_one);
      }
    }
  }

  // The units in runs of kRun, each run's nodes computed together (several
  // at once in the expansion's vector lanes) and then stored.
  static constexpr std::uint64_t kRun = 64;
  void UnitsInRuns(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    EndValues values[kRun];
    for (std::uint64_t first = begin; first < end; first += kRun) {
      const std::uint64_t last = std::min(end, first + kRun) - 1;
      if constexpr (kSymmetry == Symmetry::kMirror) {
        // Unit u is node u of the first half, measured from +1.
        rule.MirrorUnits(first, last - first + 1, log_weights, values);
        for (std::uint64_t u = first; u <= last; ++u) {
          const EndValues& v = values[u - first];
          StoreUnits<form, kMirrorImage>(out, u, NodeOfAngle(v.phi, v.weight), left, right);
        }
      } else {
        // Element u is node n - first - u counted from +1.
        const std::uint64_t k_low = out.n - out.first - last;
        rule.NodesFromPlusOne(k_low, out.n - out.first - first, log_weights, values);
        for (std::uint64_t u = first; u <= last; ++u) {
          const std::uint64_t k = out.n - out.first - u;
          const EndValues& v = values[k - k_low];
          StoreElements<form, kElementImage>(out, u, NodeOfAngle(v.phi, v.weight), k > rule.split);
        }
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
  const RulePlan rule(p, n, path);
  WithForm(form, [&](auto tag) {
    constexpr NodeForm kForm = decltype(tag)::value;
    const SliceOut out{n, first, nodes, w};
    const bool mirror = SymmetryOf(p) == Symmetry::kMirror;
    if (rule.left.march && mirror) {
      FillSlice(Plan<Symmetry::kMirror, kForm, kMarchSegment>{out, rule, log_weights}, n, first, count);
    } else if (rule.left.march) {
      FillSlice(Plan<Symmetry::kNone, kForm, kMarchSegment>{out, rule, log_weights}, n, first, count);
    } else if (mirror) {
      FillSlice(Plan<Symmetry::kMirror, kForm, 1>{out, rule, log_weights}, n, first, count);
    } else {
      FillSlice(Plan<Symmetry::kNone, kForm, 1>{out, rule, log_weights}, n, first, count);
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
