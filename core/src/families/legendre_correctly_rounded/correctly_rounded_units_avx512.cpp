// The correctly rounded rules' loop on 8 lanes, AVX-512F (see correctly_rounded_units.hpp).
#include "families/legendre_correctly_rounded/correctly_rounded_units_loop.hpp"

namespace quorix::detail {

void CorrectlyRoundedUnitsAvx512(NodeForm form, const CorrectlyRoundedSlice& slice, std::uint64_t begin,
                                 std::uint64_t end, PathCounts& counts) {
  CorrectlyRoundedUnits<8>(form, slice, begin, end, counts);
}

}  // namespace quorix::detail
