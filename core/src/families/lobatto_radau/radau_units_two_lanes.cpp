// The Radau rule loop on 2 lanes (see radau_units.hpp).
#include "families/lobatto_radau/radau_units_loop.hpp"

namespace quorix::detail {

void RadauUnitsTwoLanes(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end) {
  RadauUnits<2>(form, slice, begin, end);
}

}  // namespace quorix::detail
