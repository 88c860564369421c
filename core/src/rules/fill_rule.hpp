// Library-internal: the loop of whole rules and slices of them, defined in
// gl_pair.cpp beside the tables; the formula's part of it runs in the units
// of formula_units.hpp.
#ifndef QUORIX_FILL_RULE_HPP
#define QUORIX_FILL_RULE_HPP

#include <cstdint>

#include "isa/paths.hpp"

namespace quorix::detail {

// How a node is stored: as x = cos(theta); as the angle theta itself; or as
// its angle measured from the nearer end of [-1, 1], the angle that the
// single-node code computed before any mirroring: for node k that is the
// angle of node min(k, n + 1 - k), and the node is -cos of it for the
// elements before the middle of the rule. Near x = -1 the mirrored angle
// pi - theta has lost the relative accuracy that this one keeps.
enum class NodeForm { kCosine, kAngle, kEndAngle };

// Writes elements first .. first + count - 1 of the n-point rule to
// nodes[0..count) and w[0..count): element i of the rule is node
// k = n - i of GLPair, stored in the given form, with its weight. One OpenMP
// parallel region; each thread writes contiguous stretches. Preconditions
// (unchecked): n <= kMaxOrder and first + count <= n. The formula's orders
// run on the path that ResolvedPath gives for `path` (isa/paths.hpp).
void FillRule(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
              double* w, FormulaPath path = FormulaPath::kBest);

}  // namespace quorix::detail

#endif  // QUORIX_FILL_RULE_HPP
