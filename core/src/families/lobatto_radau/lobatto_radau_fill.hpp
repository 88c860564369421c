// Library-internal: the loops of whole Lobatto and Radau rules, defined
// beside the single-node code (lobatto_pair.cpp, radau_pair.cpp) so that
// the node code inlines into them, and the families' least orders.
#ifndef QUORIX_LOBATTO_RADAU_FILL_HPP
#define QUORIX_LOBATTO_RADAU_FILL_HPP

#include <cstdint>

#include "rules/fill_rule.hpp"

namespace quorix::detail {

// The fewest nodes of a rule: the two ends for Lobatto, the fixed node for
// Radau.
constexpr std::uint64_t kLobattoMinOrder = 2;
constexpr std::uint64_t kRadauMinOrder = 1;

// Element i of a rule (nodes ascending) is node k = n - i. Stored as the
// node x, as the angle theta of LobattoPair / RadauPair, or as the angle
// from the end that element is measured from: from -1 for the first n/2
// elements of a Lobatto rule and the first (n + 1)/2 of a Radau rule (the
// fixed node -1 and the free nodes k > n/2), where x = -cos(phi), from +1
// for the others, where x = cos(phi). The node x is always formed as
// +-cos(phi): it is then exact at the ends and as accurate near -1 as near
// +1, where cos(pi - phi) would carry the rounding of pi - phi.
// Preconditions (unchecked): the minimum order <= n <= kMaxOrder,
// first + count <= n.
void FillLobatto(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
                 double* w);
// FillRadau takes the formula's path for orders above 100 as FillRule does
// (kBest: the widest usable, isa/paths.hpp).
void FillRadau(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
               double* w, FormulaPath path = FormulaPath::kBest);

}  // namespace quorix::detail

#endif  // QUORIX_LOBATTO_RADAU_FILL_HPP
