// Single nodes of Gauss–Lobatto rules: the ends, tables for orders up to
// 100, the large-degree expansion above (jacobi_nodes.hpp), the mirror
// symmetry theta -> pi - theta, and the loop of whole rules over mirror
// pairs.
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

#include "families/lobatto_radau/jacobi_nodes.hpp"
#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"
#include "special/constants.hpp"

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

// Node k <= (n + 1)/2 of an order above 100. The centre of an odd order,
// k = (n + 1)/2, lies at theta = pi/2 exactly by the symmetry of the rule;
// its angle is that double, which the tables hold too, where the expansion
// would come within an ulp of it. Its weight is the expansion's.
EndNode ExpandedNode(std::uint64_t n, const detail::ExpansionScale& scale, std::uint64_t k) {
  if (k == 1) return {0.0, EndWeight(n)};
  EndNode node = detail::ExpandedNode<detail::LobattoTerms>(scale, detail::BesselZeroOfIndex<1>(k - 1));
  if (2 * k - 1 == n) node.phi = kHalfPi;
  return node;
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

// The plan of whole rules and slices for the rule loop (slice_loop.hpp):
// its units are the mirror pairs (mirror_units.hpp), unit u the node
// u <= (n + 1)/2 at the angle phi from +1, serving element n - u (node u,
// x = cos(phi)) and element u - 1 (node n + 1 - u, x = -cos(phi),
// theta = pi - phi), with one evaluation of the node and one cosine for
// both where both lie in the slice. So the rule is exactly antisymmetric,
// and its centre, for odd n, is x = 0 exactly, not the cosine of the double
// pi/2 (6.1e-17). The nodes are evaluated one at a time, so any cut will do.
template <detail::NodeForm form, class NodeOf>
struct Plan {
  static constexpr detail::Symmetry kSymmetry = detail::lobatto::kSymmetry;
  static constexpr std::uint64_t kUnitsPerCut = 1;
  detail::SliceOut out;
  std::uint64_t grain;
  NodeOf node_of;

  int Team(std::uint64_t count, std::uint64_t) const { return detail::TeamSize(count, grain); }
  detail::RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    for (std::uint64_t u = begin; u < end; ++u) {
      const EndNode node = node_of(u);
      StoreUnits<form, detail::lobatto::kMirrorImage>(out, u, detail::NodeOfAngle(node.phi, node.weight),
                                                      left, right);
    }
  }
};

template <detail::NodeForm form, class NodeOf>
void FillUnits(const detail::SliceOut& out, std::uint64_t count, std::uint64_t grain, const NodeOf& node_of) {
  detail::FillSlice(Plan<form, NodeOf>{out, grain, node_of}, out.n, out.first, count);
}

template <detail::NodeForm form>
void FillAs(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  const detail::SliceOut out{n, first, nodes, w};
  if (n <= kMaxTabulatedOrder) {
    return FillUnits<form>(out, count, detail::kTabulatedNodesPerThread,
                           [n](std::uint64_t u) { return TabulatedNode(n, u); });
  }
  const detail::ExpansionScale scale = ScaleOfOrder(n);
  FillUnits<form>(out, count, detail::kFormulaNodesPerThread,
                  [n, scale](std::uint64_t u) { return ExpandedNode(n, scale, u); });
}

}  // namespace

namespace detail {

void lobatto::Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
                   double* w, FormulaPath) {
  WithForm(form, [&](auto tag) { FillAs<decltype(tag)::value>(n, first, count, nodes, w); });
}

}  // namespace detail

QuadPair LobattoPair(std::uint64_t n, std::uint64_t k) {
  detail::CheckNode("LobattoPair", n, k, detail::kLobattoMinOrder);
  const EndNode node = EndNodeOf(n, k);
  if (2 * k - 1 > n) return {kPi - node.phi, node.weight};
  return {node.phi, node.weight};
}

}  // namespace quorix
