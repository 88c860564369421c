// Library-internal: the forms in which the rule loop (slice_loop.hpp)
// stores a node, and the instruction-set paths of the families' vector
// units. Each family's loop is its row's fill (family_table.hpp).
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

}  // namespace quorix::detail

#endif  // QUORIX_FILL_RULE_HPP
