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
// pi - theta has lost the relative accuracy that this one keeps. Or as the
// distance r = 1 - cos(phi) of the node from that nearer end, phi its end
// angle (1 exactly at the centre of an odd symmetric rule): what the rules
// on [a, b] are mapped from (map_end_gaps). A family that rounds its values
// itself (MirrorImage::kRoundedImages) forms r itself, the correctly rounded
// Gauss–Legendre rules in double-double from the exact angle; the others
// take 1 - cos of the end angle as map_end_angles does.
enum class NodeForm { kCosine, kAngle, kEndAngle, kEndGap };

}  // namespace quorix::detail

#endif  // QUORIX_FILL_RULE_HPP
