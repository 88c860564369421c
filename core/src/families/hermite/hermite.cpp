// Gauss–Hermite rules in O(n): single nodes, the plan of the rule loop
// (slice_loop.hpp) and the count of nonzero weights, over the regions of
// the zeros (counted from the top, k = 1 the largest):
//
//   n <= kMaxRecurrenceOrder   every zero by Newton on the recurrence
//                              (hermite_recurrence.hpp), O(n) each;
//   k > kEdgeZeros             the bulk, from the centre or from the top by
//                              the phase series (hermite_bulk.hpp), constant
//                              work each;
//   k <= kEdgeZeros            the march from the turning point
//                              (hermite_edge.hpp), constant work for all.
//
// The rule is symmetric, and the loop runs over its mirror pairs, one
// evaluation for both nodes: the nodes are exactly antisymmetric and the
// weights exactly symmetric, and the centre of an odd rule is exactly 0.
#include "families/hermite/hermite_family.hpp"

#include <algorithm>
#include <cstdint>

#include "families/hermite/hermite_bulk.hpp"
#include "families/hermite/hermite_edge.hpp"
#include "families/hermite/hermite_order.hpp"
#include "families/hermite/hermite_recurrence.hpp"
#include "families/hermite/hermite_weights.hpp"
#include "parallel/team_size.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::hermite {
namespace {

// A mirror pair of the bulk costs two or three Newton steps in doubles
// (a sine, a cosine, the series and two divisions each), the last step,
// and an exp or a log: 120 ns on one thread of the loaded development
// machine (bench/hermite_bench.cpp, 6.1 ms for the 5 * 10^4 pairs of
// n = 10^5), about two nodes of the Gauss–Legendre formula as
// kFormulaNodeNs counts them.
constexpr std::uint64_t kBulkPairNs = 2 * kFormulaNodeNs;
constexpr std::uint64_t kBulkPairsPerThread = kWorkPerThreadNs / kBulkPairNs;

bool HasEdge(const Order& order) { return order.n > kMaxRecurrenceOrder; }

// The k-th zero from the top, 1 <= k <= (n + 1)/2, alone.
Zero ZeroFromTop(const Order& order, std::uint64_t k) {
  if (!HasEdge(order)) return RecurrenceZeroFromTop(order, k);
  if (2 * k - 1 == order.n) return BulkCentre(order);
  if (k <= kEdgeZeros) {
    Zero edge[kEdgeZeros];
    EdgeZeros(order, edge);
    return edge[k - 1];
  }
  return ZeroOfBulk(order, BulkZeroFromTop(order, k));
}

// Unit u of the loop is the zero u from the top (mirror_units.hpp): its
// right element is the zero itself, its left one the mirror image -x.
struct Plan {
  static constexpr Symmetry kSymmetry = Symmetry::kMirror;
  static constexpr std::uint64_t kUnitsPerCut = 1;
  SliceOut out;
  Order order;
  bool log_weights;

  int Team(std::uint64_t, std::uint64_t units) const { return TeamSize(units, kBulkPairsPerThread); }

  // The edge ends at unit kEdgeZeros + 1, so that a stretch is all edge or
  // all bulk.
  RegionCuts Cuts() const {
    RegionCuts cuts;
    if (HasEdge(order)) cuts.at[cuts.size++] = kEdgeZeros + 1;
    return cuts;
  }

  // A stretch of the edge marches over all its zeros once, whichever of
  // them it stores.
  void Units(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    if (HasEdge(order) && begin <= kEdgeZeros) {
      Zero edge[kEdgeZeros];
      EdgeZeros(order, edge);
      for (std::uint64_t u = begin; u < end; ++u) Store(u, edge[u - 1], left, right);
      return;
    }
    for (std::uint64_t u = begin; u < end; ++u) Store(u, ZeroFromTop(order, u), left, right);
  }

  void Store(std::uint64_t u, const Zero& zero, bool left, bool right) const {
    const NodeValues<double> values{0.0, WeightOf(zero, log_weights), zero.x, 0.0, 0.0};
    StoreUnits<NodeForm::kCosine, kMirrorImage>(out, u, values, left, right);
  }
};

}  // namespace

void Fill(const FamilyParameters& /*p*/, std::uint64_t n, std::uint64_t first, std::uint64_t count,
          NodeForm /*form*/, WeightForm weights, double* x, double* w, FormulaPath /*path*/) {
  FillSlice(Plan{{n, first, x, w}, OrderOf(n), weights == WeightForm::kLog}, n, first, count);
}

// The weights fall off monotonically from the centre, so bisection on the
// index m of the zeros above 0 (m = 1 the smallest) finds the last one
// with a nonzero plain weight.
ElementRange WeightRange(const FamilyParameters& /*p*/, std::uint64_t n) {
  const Order order = OrderOf(n);
  const std::uint64_t half = n / 2;
  std::uint64_t kept = 0;  // plain weights nonzero at m <= kept, 0 at m >= beyond
  std::uint64_t beyond = half + 1;
  while (beyond - kept > 1) {
    const std::uint64_t middle = kept + (beyond - kept) / 2;
    if (PlainWeight(ZeroFromTop(order, half + 1 - middle)) > 0.0) {
      kept = middle;
    } else {
      beyond = middle;
    }
  }
  return {half - kept, 2 * kept + n % 2};
}

}  // namespace quorix::detail::hermite
