// The Jacobi expansion's node (expansion_node.hpp) compiled for one wide
// instruction set with FMA (kernel_copy.hpp): the same doubles as the
// library's unit, the double-double arithmetic's fused multiply-adds as
// instructions.
#include <cstdint>

#include "families/jacobi/expansion_node.hpp"
#include "isa/kernel_copy.hpp"
#include "special/bessel_zero_by_index.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

jacobi::EndValues JacobiExpansionNode(const jacobi::ExpansionScale& scale, const bessel::OrderTerms& zeros,
                                      std::uint64_t k, bool log_weight) {
  return jacobi::ExpansionNodeOf(scale, bessel::BesselZeroByIndex(zeros, k), log_weight);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
