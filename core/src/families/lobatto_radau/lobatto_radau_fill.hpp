// Library-internal: the Lobatto and Radau families' entries in the family
// table (rules/family_table.hpp): their least orders, the split of their
// end-angle form, and their rule loops, defined beside the single-node code
// (lobatto_pair.cpp, radau_pair.cpp) so that the node code inlines into
// them.
#ifndef QUORIX_LOBATTO_RADAU_FILL_HPP
#define QUORIX_LOBATTO_RADAU_FILL_HPP

#include <cstdint>

#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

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
// +-cos(phi) (MirrorImage::kNegatedCosine): it is then exact at the ends
// and as accurate near -1 as near +1, where cos(pi - phi) would carry the
// rounding of pi - phi. Preconditions (unchecked): the minimum order <= n
// <= kMaxOrder, first + count <= n. The path names the units of the Radau
// formula for orders above 100 (kBest: the widest the processor has); the
// Lobatto loop evaluates one node at a time on every path.
namespace lobatto {
constexpr Symmetry kSymmetry = Symmetry::kMirror;
constexpr MirrorImage kMirrorImage = MirrorImage::kNegatedCosine;

void Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes, double* w,
          FormulaPath path);
}  // namespace lobatto

namespace radau {
constexpr Symmetry kSymmetry = Symmetry::kNone;
constexpr MirrorImage kMirrorImage = MirrorImage::kNegatedCosine;

// Elements [0, (n + 1)/2) are measured from -1.
inline std::uint64_t Split(std::uint64_t n) { return (n + 1) / 2; }

void Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes, double* w,
          FormulaPath path);
}  // namespace radau

}  // namespace quorix::detail

#endif  // QUORIX_LOBATTO_RADAU_FILL_HPP
