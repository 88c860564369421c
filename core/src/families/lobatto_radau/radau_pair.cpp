// Single nodes of Gauss–Radau rules with the fixed node x = -1: tables for
// orders up to 100, the large-degree expansion above (jacobi_nodes.hpp),
// and the loop of whole rules.
//
// The n-point rule (n >= 1) has the node -1 with weight 2/n^2 and the n - 1
// zeros of (P_{n-1} + P_n)/(1 + x), that is of P_{n-1}^(0,1), with weights
// (1 - x)/(n^2 P_{n-1}(x)^2); it integrates polynomials of degree up to
// 2n - 2 exactly. Node k = 1 is nearest +1 and node n is the fixed node
// (theta = pi). The rule has no mirror symmetry, so each free node is
// computed from the end it is nearer to: node k <= n/2 as zero k of
// P_{n-1}^(0,1) from +1 (Bessel zeros of J_0), node k > n/2 as zero n - k of
// P_{n-1}^(1,0) from -1 (Bessel zeros of J_1), both with N = n. The rule
// with the fixed node +1 is the mirror image, x -> -x.
//
// Every floating-point expression is evaluated as written, one rounding per
// operation (the project builds with -ffp-contract=off).
#include <cstdint>

#include "families/lobatto_radau/jacobi_nodes.hpp"
#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "families/lobatto_radau/radau_nodes.hpp"
#include "families/lobatto_radau/radau_units.hpp"
#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

using detail::EndNode;

EndNode TabulatedNode(std::uint64_t n, std::uint64_t k) {
  if (k == n) return {0.0, FixedWeight(n)};
  const std::uint64_t entry = detail::kRadauStart[n] + (k - 1);
  return {detail::kRadauEndAngles[entry], detail::kRadauWeights[entry]};
}

EndNode EndNodeOf(std::uint64_t n, std::uint64_t k) {
  if (n <= kMaxTabulatedOrder) return TabulatedNode(n, k);
  return ExpandedNode(n, ScaleOfOrder(n), k);
}

constexpr detail::KernelTable<detail::RadauUnitsFn> kRadauUnits = QUORIX_KERNEL_COPIES(RadauUnits);

// The plans of whole rules and slices for the rule loop (slice_loop.hpp):
// the rule has no mirror symmetry, so the loop runs over the elements, one
// run shared among the threads; each element is stored from its angle from
// the end it is measured from (MirrorImage::kNegatedCosine).
using detail::radau::kMirrorImage;

// Formula orders: the units of radau_units.hpp, several elements at a time
// on vector lanes; a thread's share is cut at multiples of kUnitsPerCut
// elements so that full vectors of up to eight lanes stay whole.
struct FormulaPlan {
  static constexpr detail::Symmetry kSymmetry = detail::radau::kSymmetry;
  static constexpr std::uint64_t kUnitsPerCut = 8;
  detail::NodeForm form;
  detail::RadauSlice slice;
  detail::RadauUnitsFn units;

  int Team(std::uint64_t count, std::uint64_t) const {
    return detail::TeamSize(count, detail::kFormulaNodesPerThread);
  }
  detail::RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool, bool) const { units(form, slice, begin, end); }
};

template <detail::NodeForm form>
struct TabulatedPlan {
  static constexpr detail::Symmetry kSymmetry = detail::radau::kSymmetry;
  static constexpr std::uint64_t kUnitsPerCut = 1;
  detail::SliceOut out;

  int Team(std::uint64_t count, std::uint64_t) const {
    return detail::TeamSize(count, detail::kTabulatedNodesPerThread);
  }
  detail::RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool, bool) const {
    for (std::uint64_t i = begin; i < end; ++i) {
      const std::uint64_t k = out.n - out.first - i;
      const EndNode node = TabulatedNode(out.n, k);
      StoreElements<form, kMirrorImage>(out, i, detail::NodeOfAngle(node.phi, node.weight),
                                        FromMinusOne(out.n, k));
    }
  }
};

}  // namespace

namespace detail {

void radau::Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
                 double* w, FormulaPath path) {
  if (n > kMaxTabulatedOrder) {
    const FormulaPlan plan{form, {n, first, ScaleOfOrder(n), nodes, w}, KernelFor(kRadauUnits, path)};
    return FillSlice(plan, n, first, count);
  }
  WithForm(form, [&](auto tag) {
    FillSlice(TabulatedPlan<decltype(tag)::value>{{n, first, nodes, w}}, n, first, count);
  });
}

}  // namespace detail

QuadPair RadauPair(std::uint64_t n, std::uint64_t k) {
  detail::CheckNode("RadauPair", n, k, detail::kRadauMinOrder);
  const EndNode node = EndNodeOf(n, k);
  if (FromMinusOne(n, k)) return {kPi - node.phi, node.weight};
  return {node.phi, node.weight};
}

}  // namespace quorix
