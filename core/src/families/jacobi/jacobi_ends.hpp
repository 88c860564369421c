// Library-internal: the Gauss–Jacobi node by index. Node k, counted from
// x = +1 (theta = 0), of the n-point rule for (alpha, beta) is computed from
// the nearer end: from +1 with the parameters (alpha, beta) for
// k <= SplitIndex, else from -1 with (beta, alpha) as node n + 1 - k of
// that end, its angle phi = pi - theta. At each end the method is the
// region's: the recurrence for orders up to RecurrenceMaxOrder, else the
// Bessel-type expansion.
#ifndef QUORIX_JACOBI_ENDS_HPP
#define QUORIX_JACOBI_ENDS_HPP

#include <cstdint>

#include "families/jacobi/jacobi_expansion.hpp"
#include "families/jacobi/jacobi_recurrence.hpp"
#include "isa/paths.hpp"
#include "special/bessel_zeros_of_order.hpp"

namespace quorix::detail::jacobi {

// The last node k computed from +1. McMahon's first term
// j_{a,k} ~ (k + a/2 - 1/4) pi puts psi = pi/2, the middle of the rule, at
// k = N/2 - alpha/2 + 1/4 = n/2 + (beta - alpha)/4 + 1/2; for alpha = beta
// that is the first half, with the centre of an odd rule.
std::uint64_t SplitIndex(std::uint64_t n, double alpha, double beta);

// One end of one rule: its parameters (a at this end) and its region's data.
struct EndPlan {
  std::uint64_t n;
  double a;
  double b;
  bool recurrence;
  ExpansionScale expansion;               // when !recurrence
  bessel::BesselZerosOfOrder zeros{0.0};  // of order a, when !recurrence
  ExpansionNodesFn nodes;                 // the expansion's copy for the path
  RecurrenceSide side;                    // when recurrence
};

// `path` picks the copy of the expansion's per-node code (all give the
// same doubles).
EndPlan EndPlanOf(std::uint64_t n, double a, double b, FormulaPath path = FormulaPath::kBest);

// Node k counted from this end, 1 <= k <= n: its angle from this end and
// its weight or (log_weight) the weight's logarithm.
EndValues EndNode(const EndPlan& end, std::uint64_t k, bool log_weight);

// Nodes k_first, ..., k_first + count - 1 counted from this end, into out:
// the same values as EndNode's, several at once where the expansion's copy
// has vector lanes.
void EndNodes(const EndPlan& end, std::uint64_t k_first, std::uint64_t count, bool log_weight,
              EndValues* out);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_ENDS_HPP
