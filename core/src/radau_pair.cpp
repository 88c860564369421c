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
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "argument_checks.hpp"
#include "constants.hpp"
#include "jacobi_nodes.hpp"
#include "lobatto_radau_fill.hpp"
#include "quorix/quorix.hpp"
#include "team_size.hpp"

namespace quorix {
namespace {

using detail::EndNode;

// The weight of the fixed node, 2/n^2: correctly rounded while n^2 is
// exact, below 2^53.
double FixedWeight(std::uint64_t n) {
  const auto order = static_cast<double>(n);
  return 2.0 / (order * order);
}

// Free node k is measured from +1 when 2k <= n, else from -1 (and so is the
// fixed node k = n).
bool FromMinusOne(std::uint64_t n, std::uint64_t k) { return 2 * k > n; }

EndNode TabulatedNode(std::uint64_t n, std::uint64_t k) {
  if (k == n) return {0.0, FixedWeight(n)};
  const std::uint64_t entry = detail::kRadauStart[n] + (k - 1);
  return {detail::kRadauEndAngles[entry], detail::kRadauWeights[entry]};
}

// N = n for the Jacobi degree n - 1 and parameters (0, 1) or (1, 0), and the
// weight's constant 2/n.
detail::ExpansionScale ScaleOfOrder(std::uint64_t n) {
  const auto order = static_cast<double>(n);
  return {order, 1.0 / (order * order), 2.0 / order};
}

EndNode ExpandedNode(std::uint64_t n, const detail::ExpansionScale& scale, std::uint64_t k) {
  if (k == n) return {0.0, FixedWeight(n)};
  if (!FromMinusOne(n, k)) {
    return detail::ExpandedNode<detail::RadauFromPlusOneTerms>(scale, detail::BesselZeroOf<0>(k));
  }
  return detail::ExpandedNode<detail::RadauFromMinusOneTerms>(scale, detail::BesselZeroOf<1>(n - k));
}

EndNode EndNodeOf(std::uint64_t n, std::uint64_t k) {
  if (n <= kMaxTabulatedOrder) return TabulatedNode(n, k);
  return ExpandedNode(n, ScaleOfOrder(n), k);
}

// Stores a node given by its angle phi from the end it is measured from
// (from -1 where from_minus_one) in the given form, and its weight.
template <detail::NodeForm form>
inline void StoreEndNode(const EndNode& node, bool from_minus_one, double* stored, double* w) {
  if constexpr (form == detail::NodeForm::kCosine) {
    const double c = std::cos(node.phi);
    *stored = from_minus_one ? -c : c;
  } else if constexpr (form == detail::NodeForm::kAngle) {
    *stored = from_minus_one ? kPi - node.phi : node.phi;
  } else {
    *stored = node.phi;
  }
  *w = node.weight;
}

template <detail::NodeForm form>
void FillAs(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  if (n <= kMaxTabulatedOrder) {
#pragma omp parallel for schedule(static) \
    num_threads(detail::TeamSize(count, detail::kTabulatedNodesPerThread))
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t k = n - first - i;
      StoreEndNode<form>(TabulatedNode(n, k), FromMinusOne(n, k), nodes + i, w + i);
    }
    return;
  }
  const detail::ExpansionScale scale = ScaleOfOrder(n);
#pragma omp parallel for schedule(static) num_threads(detail::TeamSize(count, detail::kFormulaNodesPerThread))
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t k = n - first - i;
    StoreEndNode<form>(ExpandedNode(n, scale, k), FromMinusOne(n, k), nodes + i, w + i);
  }
}

}  // namespace

namespace detail {

void FillRadau(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
               double* w) {
  switch (form) {
    case NodeForm::kCosine:
      return FillAs<NodeForm::kCosine>(n, first, count, nodes, w);
    case NodeForm::kAngle:
      return FillAs<NodeForm::kAngle>(n, first, count, nodes, w);
    case NodeForm::kEndAngle:
      return FillAs<NodeForm::kEndAngle>(n, first, count, nodes, w);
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
