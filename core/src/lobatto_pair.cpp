// Single nodes of Gauss–Lobatto rules: the ends, tables for orders up to
// 100, the large-degree expansion above (jacobi_nodes.hpp), the mirror
// symmetry theta -> pi - theta, and the loop of whole rules.
//
// The n-point rule (n >= 2) has the nodes x = +-1 and the n - 2 zeros of
// P'_{n-1}, the weights 2/(n (n - 1) P_{n-1}(x)^2), 2/(n (n - 1)) at the
// ends, and integrates polynomials of degree up to 2n - 3 exactly. Node
// k = 1 is x = +1 (theta = 0), node n is x = -1 (theta = pi); interior node
// k is zero k - 1 of P_{n-2}^(1,1) from x = +1.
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

// The weight of either end, 2/(n (n - 1)): correctly rounded while
// n (n - 1) is exact, below 2^53.
double EndWeight(std::uint64_t n) {
  const auto order = static_cast<double>(n);
  return 2.0 / (order * (order - 1.0));
}

// Node k <= (n + 1)/2 of a tabulated order, as stored: the ends apart, the
// interior nodes 2 .. ceil(n/2) follow each other from kLobattoStart[n].
EndNode TabulatedNode(std::uint64_t n, std::uint64_t k) {
  if (k == 1) return {0.0, EndWeight(n)};
  const std::uint64_t entry = detail::kLobattoStart[n] + (k - 2);
  return {detail::kLobattoAngles[entry], detail::kLobattoWeights[entry]};
}

// N = n - 1/2 for the Jacobi degree n - 2 and parameters (1, 1), and the
// weight's constant 2N/(n (n - 1)).
detail::ExpansionScale ScaleOfOrder(std::uint64_t n) {
  const auto order = static_cast<double>(n);
  const double big_n = order - 0.5;
  return {big_n, 1.0 / (big_n * big_n), (big_n + big_n) / (order * (order - 1.0))};
}

// Node k <= (n + 1)/2 of an order above 100.
EndNode ExpandedNode(std::uint64_t n, const detail::ExpansionScale& scale, std::uint64_t k) {
  if (k == 1) return {0.0, EndWeight(n)};
  return detail::ExpandedNode<detail::LobattoTerms>(scale, detail::BesselZeroOf<1>(k - 1));
}

// The node of the pair k, n + 1 - k that lies in the first half (its angle
// from +1 is the other's angle from -1, its weight the same).
std::uint64_t NearerEndIndex(std::uint64_t n, std::uint64_t k) { return 2 * k - 1 > n ? n + 1 - k : k; }

// Node k as its angle from the nearer end: the angle of the first-half node
// of its pair.
EndNode EndNodeOf(std::uint64_t n, std::uint64_t k) {
  const std::uint64_t nearer = NearerEndIndex(n, k);
  if (n <= kMaxTabulatedOrder) return TabulatedNode(n, nearer);
  return ExpandedNode(n, ScaleOfOrder(n), nearer);
}

template <detail::NodeForm form>
void FillAs(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  const std::uint64_t split = detail::LobattoSplit(n);
  if (n <= kMaxTabulatedOrder) {
#pragma omp parallel for schedule(static) \
    num_threads(detail::TeamSize(count, detail::kTabulatedNodesPerThread))
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t element = first + i;
      const EndNode node = TabulatedNode(n, NearerEndIndex(n, n - element));
      detail::StoreEndNode<form>(node, element < split, nodes + i, w + i);
    }
    return;
  }
  const detail::ExpansionScale scale = ScaleOfOrder(n);
#pragma omp parallel for schedule(static) num_threads(detail::TeamSize(count, detail::kFormulaNodesPerThread))
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t element = first + i;
    const EndNode node = ExpandedNode(n, scale, NearerEndIndex(n, n - element));
    detail::StoreEndNode<form>(node, element < split, nodes + i, w + i);
  }
}

}  // namespace

namespace detail {

void FillLobatto(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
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

QuadPair LobattoPair(std::uint64_t n, std::uint64_t k) {
  detail::CheckNode("LobattoPair", n, k, detail::kLobattoMinOrder);
  const EndNode node = EndNodeOf(n, k);
  if (2 * k - 1 > n) return {kPi - node.phi, node.weight};
  return {node.phi, node.weight};
}

}  // namespace quorix
