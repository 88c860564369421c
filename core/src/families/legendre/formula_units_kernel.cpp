// The rule loop on the lanes of one instruction set (see formula_units.hpp),
// compiled once per instruction set by the build (kernel_copy.hpp).
#include "families/legendre/formula_units_loop.hpp"
#include "isa/kernel_copy.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

void FormulaUnits(NodeForm form, const FormulaSlice& slice, std::uint64_t begin, std::uint64_t end, bool left,
                  bool right) {
  ::quorix::FormulaUnits<kIsaLanes>(form, slice, begin, end, left, right);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
