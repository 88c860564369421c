// The Jacobi expansion's nodes (expansion_node.hpp) compiled for one wide
// instruction set with FMA (kernel_copy.hpp), several at once in its
// vector lanes: the same doubles as the library's unit.
#include <cstdint>

#include "families/jacobi/expansion_node.hpp"
#include "isa/kernel_copy.hpp"
#include "isa/lanes.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

void JacobiExpansionNodes(const jacobi::ExpansionScale& scale, const bessel::OrderTerms& zeros,
                          std::uint64_t k_first, std::uint64_t count, bool log_weight,
                          jacobi::EndValues* out) {
  jacobi::ExpansionNodesOfIndices<Lanes<kIsaLanes>>(scale, zeros, k_first, count, log_weight, out);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
