// The correctly rounded rules' loop on the lanes of one wide instruction
// set with FMA (see correctly_rounded_units.hpp), compiled for AVX2 and for
// AVX-512F by the build (kernel_copy.hpp).
#include "families/legendre_correctly_rounded/correctly_rounded_units_loop.hpp"
#include "isa/kernel_copy.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

void CorrectlyRoundedUnits(PairForm form, const CorrectlyRoundedSlice& slice, std::uint64_t begin,
                           std::uint64_t end, PathCounts& counts) {
  ::quorix::CorrectlyRoundedUnits<kIsaLanes>(form, slice, begin, end, counts);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
