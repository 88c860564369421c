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
#include "rules/mirror_units.hpp"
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

// A thread's share of the elements is cut at multiples of this many, so
// that full vectors of up to eight lanes stay whole.
constexpr std::uint64_t kElementsPerCut = 8;

// Formula orders: each thread of the team computes one contiguous share of
// the elements in the units of radau_units.hpp, shared out as the symmetric
// rules share a run of their units (mirror_units.hpp), here one run of
// elements.
void FillFormulaRule(std::uint64_t n, std::uint64_t first, std::uint64_t count, detail::NodeForm form,
                     double* nodes, double* w, detail::FormulaPath path) {
  const detail::RadauSlice slice{n, first, ScaleOfOrder(n), nodes, w};
  const detail::RadauUnitsFn units = detail::KernelFor(kRadauUnits, path);
  detail::UnitRuns elements;
  elements.runs[elements.size++] = {0, count, false, true};
  detail::ShareUnitsOfRuns(
      elements, detail::TeamSize(count, detail::kFormulaNodesPerThread), kElementsPerCut,
      [&](std::uint64_t begin, std::uint64_t end, bool, bool) { units(form, slice, begin, end); });
}

template <detail::NodeForm form>
void FillTabulatedRule(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  detail::ParallelFor(count, detail::TeamSize(count, detail::kTabulatedNodesPerThread),
                      [&](std::uint64_t begin, std::uint64_t end) {
                        for (std::uint64_t i = begin; i < end; ++i) {
                          const std::uint64_t k = n - first - i;
                          StoreEndNodes<form>(TabulatedNode(n, k), FromMinusOne(n, k), nodes + i, w + i);
                        }
                      });
}

}  // namespace

namespace detail {

void FillRadau(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
               double* w, FormulaPath path) {
  if (n > kMaxTabulatedOrder) {
    return FillFormulaRule(n, first, count, form, nodes, w, path);
  }
  switch (form) {
    case NodeForm::kCosine:
      return FillTabulatedRule<NodeForm::kCosine>(n, first, count, nodes, w);
    case NodeForm::kAngle:
      return FillTabulatedRule<NodeForm::kAngle>(n, first, count, nodes, w);
    case NodeForm::kEndAngle:
      return FillTabulatedRule<NodeForm::kEndAngle>(n, first, count, nodes, w);
  }
}

}  // namespace detail

QuadPair RadauPair(std::uint64_t n, std::uint64_t k) {
  detail::CheckNode("RadauPair", n, k, detail::kRadauMinOrder);
  const EndNode node = EndNodeOf(n, k);
  if (FromMinusOne(n, k)) return {kPi - node.phi, node.weight};
  return {node.phi, node.weight};
}

}  // namespace quorix
