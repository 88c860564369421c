// The rule loop on 4 lanes (see formula_units.hpp).
#include "families/legendre/formula_units_loop.hpp"

namespace quorix::detail {

void FormulaUnitsAvx2(NodeForm form, const FormulaSlice& slice, std::uint64_t begin, std::uint64_t end,
                      bool left, bool right) {
  FormulaUnits<4>(form, slice, begin, end, left, right);
}

}  // namespace quorix::detail
