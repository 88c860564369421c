// Library-internal: the nodes of Gauss–Radau rules with the fixed node -1
// of orders above 100, from the large-degree expansion (jacobi_nodes.hpp),
// and how an element of a rule is stored; shared by the single nodes and
// the rule loop of radau_pair.cpp and by the units that compute several
// nodes at once (radau_units_loop.hpp). Internal linkage throughout, as in
// jacobi_nodes.hpp.
#ifndef QUORIX_RADAU_NODES_HPP
#define QUORIX_RADAU_NODES_HPP

#include <cmath>
#include <cstdint>

#include "families/lobatto_radau/jacobi_nodes.hpp"
#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "isa/lanes.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

// The weight of the fixed node, 2/n^2: correctly rounded while n^2 is
// exact, below 2^53.
inline double FixedWeight(std::uint64_t n) {
  const auto order = static_cast<double>(n);
  return 2.0 / (order * order);
}

// Free node k is measured from +1 when 2k <= n, else from -1 (and so is the
// fixed node k = n).
inline bool FromMinusOne(std::uint64_t n, std::uint64_t k) { return 2 * k > n; }

// N = n for the Jacobi degree n - 1 and parameters (0, 1) or (1, 0), and the
// weight's constant 2/n.
inline detail::ExpansionScale ScaleOfOrder(std::uint64_t n) {
  const auto order = static_cast<double>(n);
  return {order, 1.0 / (order * order), 2.0 / order};
}

// Node k of an order above 100: free node k <= n/2 is zero k of J_0 under
// the expansion from +1, free node k > n/2 zero n - k of J_1 under the
// expansion from -1.
inline detail::EndNode ExpandedNode(std::uint64_t n, const detail::ExpansionScale& scale, std::uint64_t k) {
  if (k == n) return {0.0, FixedWeight(n)};
  if (!FromMinusOne(n, k)) {
    return detail::ExpandedNode<detail::RadauFromPlusOneTerms>(scale, detail::BesselZeroOfIndex<0>(k));
  }
  return detail::ExpandedNode<detail::RadauFromMinusOneTerms>(scale, detail::BesselZeroOfIndex<1>(n - k));
}

// Stores the nodes of the lanes of `node` (one for V = double), all given by
// their angle phi from the end they are measured from (from -1 where
// from_minus_one), at stored[0], stored[1], ... in the given form, and their
// weights at w[0], w[1], ..., through the rule loop's store.
template <detail::NodeForm form, class V>
inline void StoreEndNodes(const detail::EndNodeOf<V>& node, bool from_minus_one, double* stored, double* w) {
  StoreElements<form, detail::radau::kMirrorImage>(
      detail::SliceOut{0, 0, stored, w}, 0, detail::NodeOfAngle(node.phi, node.weight), from_minus_one);
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_RADAU_NODES_HPP
