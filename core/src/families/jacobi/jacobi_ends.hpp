// Library-internal: the Gauss–Jacobi node by index. Node k, counted from
// x = +1 (theta = 0), of the n-point rule for (alpha, beta) is computed from
// the nearer end: from +1 with the parameters (alpha, beta) for
// k <= SplitIndex, else from -1 with (beta, alpha) as node n + 1 - k of
// that end, its angle phi = pi - theta. At each end the method is the
// region's: for orders up to RecurrenceMaxOrder the recurrence, per node
// below kMarchFromOrder and as the restarts of the march along the equation
// from there on (jacobi_march.hpp), else the Bessel-type expansion.
#ifndef QUORIX_JACOBI_ENDS_HPP
#define QUORIX_JACOBI_ENDS_HPP

#include <cstdint>
#include <vector>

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
  bool march;                             // recurrence with the march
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
// A single node costs the march its segment's restart and the march up to k.
EndValues EndNode(const EndPlan& end, std::uint64_t k, bool log_weight);

// Nodes k_first, ..., k_first + count - 1 counted from this end, into out:
// the same values as EndNode's, several at once where the expansion's copy
// has vector lanes.
void EndNodes(const EndPlan& end, std::uint64_t k_first, std::uint64_t count, bool log_weight,
              EndValues* out);

// The nodes of one end for a stretch of a rule, in any order: the march's
// segment last used is kept, so that a stretch of m nodes costs one restart
// per segment it meets and O(m) besides. Each node has EndNode's bits.
class EndCursor {
 public:
  EndCursor(const EndPlan& end, bool log_weight) : end_(end), log_weight_(log_weight) {}
  EndValues Node(std::uint64_t k);

 private:
  const EndPlan& end_;
  bool log_weight_;
  std::uint64_t first_ = 0;  // nodes_ holds first_, first_ + 1, ...
  std::vector<EndValues> nodes_;
};

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_ENDS_HPP
