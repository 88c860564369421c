// The Radau rule loop on the lanes of one instruction set (see
// radau_units.hpp), compiled once per instruction set by the build
// (kernel_copy.hpp).
#include "families/lobatto_radau/radau_units_loop.hpp"
#include "isa/kernel_copy.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

void RadauUnits(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end) {
  ::quorix::RadauUnits<kIsaLanes>(form, slice, begin, end);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
