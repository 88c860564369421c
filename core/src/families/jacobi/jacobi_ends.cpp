/*
 * Sets up and evaluates one end of a rule. EndPlanOf fixes the method and its constants once, and
 * EndNodes branches on the plan's flags, with EndNode as a run of one. EndCursor serves marched
 * nodes from a kept segment, so the plan it refers to must outlive it.
 */
#include "families/jacobi/jacobi_ends.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "families/jacobi/jacobi_expansion.hpp"
#include "families/jacobi/jacobi_march.hpp"
#include "families/jacobi/jacobi_recurrence.hpp"
#include "isa/paths.hpp"

namespace quorix::detail::jacobi {

std::uint64_t SplitIndex(std::uint64_t n, double alpha, double beta) {
  // For n = 10, alpha = 0, beta = 2 this is floor(5 + 0.5 + 0.5) = 6: nodes 1 to 6 come from +1,
  // the other four from -1.
  const double split = std::floor(static_cast<double>(n) / 2.0 + (beta - alpha) / 4.0 + 0.5);
  if (!(split > 0.0)) return 0;
  // Clamped as a double first, since converting a value beyond the integer's range is undefined;
  // the integer min then catches an n that rounded up as a double.
  return std::min(n, static_cast<std::uint64_t>(std::min(split, static_cast<double>(n))));
}

EndPlan EndPlanOf(std::uint64_t n, double a, double b, FormulaPath path) {
  const bool recurrence = n <= RecurrenceMaxOrder(a, b);
  // The order 0 zeros and null nodes are placeholders, replaced below only for the expansion;
  // EndNodes tests recurrence before calling nodes.
  EndPlan end{
      n,       a, b, recurrence, recurrence && n >= kMarchFromOrder, {}, bessel::BesselZerosOfOrder(0.0),
      nullptr, {}};
  if (end.recurrence) {
    end.side = RecurrenceSideOf(n, a, b);
  } else {
    end.expansion = ExpansionScaleOf(n, a, b);
    end.zeros = bessel::BesselZerosOfOrder(a);
    end.nodes = ExpansionNodesFor(path);
  }
  return end;
}

EndValues EndNode(const EndPlan& end, std::uint64_t k, bool log_weight) {
  EndValues v{};
  EndNodes(end, k, 1, log_weight, &v);
  return v;
}

void EndNodes(const EndPlan& end, std::uint64_t k_first, std::uint64_t count, bool log_weight,
              EndValues* out) {
  if (!end.recurrence) return end.nodes(end.expansion, end.zeros.terms(), k_first, count, log_weight, out);
  if (end.march) {
    const std::vector<EndValues> marched =
        MarchedNodes(end.side, end.a, end.b, k_first, k_first + count - 1, log_weight);
    for (std::uint64_t i = 0; i < count; ++i) out[i] = marched[i];
    return;
  }
  for (std::uint64_t i = 0; i < count; ++i) out[i] = RecurrenceNode(end.side, k_first + i, log_weight);
}

// A node outside the kept nodes marches its whole segment, as far as the
// end serves (one past its split, which covers the other end's split):
// the stretches of the rule loop are long runs of consecutive nodes.
EndValues EndCursor::Node(std::uint64_t k) {
  if (!end_.march) return EndNode(end_, k, log_weight_);
  if (nodes_.empty() || k < first_ || k >= first_ + nodes_.size()) {
    first_ = 1 + SegmentOf(k) * kMarchSegment;
    // The max keeps k itself inside the segment even when it lies past the split.
    const std::uint64_t served = std::max(k, std::min(end_.n, SplitIndex(end_.n, end_.a, end_.b) + 1));
    const std::uint64_t last = std::min(served, first_ + kMarchSegment - 1);
    nodes_ = MarchedNodes(end_.side, end_.a, end_.b, first_, last, log_weight_);
  }
  return nodes_[k - first_];
}

}  // namespace quorix::detail::jacobi
