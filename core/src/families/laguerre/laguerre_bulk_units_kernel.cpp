// The bulk's loop of the Laguerre rules compiled for one wide instruction
// set with FMA (see laguerre_bulk_units.hpp), for AVX2 and for AVX-512F by
// the build (kernel_copy.hpp).
#include "families/laguerre/laguerre_bulk_units.hpp"
#include "isa/kernel_copy.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

void LaguerreBulkUnits(const laguerre::BulkSlice& slice, std::uint64_t begin, std::uint64_t end) {
  laguerre::BulkUnitsLoop(slice, begin, end);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
