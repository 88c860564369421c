// The rule loop on 2 lanes (see formula_units.hpp).
#include "families/legendre/formula_units_loop.hpp"

namespace quorix::detail {

void FormulaUnitsTwoLanes(NodeForm form, const FormulaSlice& slice, std::uint64_t begin, std::uint64_t end,
                          bool left, bool right) {
  FormulaUnits<2>(form, slice, begin, end, left, right);
}

}  // namespace quorix::detail
