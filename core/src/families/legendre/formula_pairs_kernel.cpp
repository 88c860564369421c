// Nodes of different orders on the lanes of one instruction set (see
// formula_pairs.hpp), compiled once per instruction set by the build
// (kernel_copy.hpp).
#include "families/legendre/formula_pairs_loop.hpp"
#include "isa/kernel_copy.hpp"

namespace quorix::detail::QUORIX_ISA_NAME {

void FormulaPairs(std::size_t count, const std::uint64_t* n, const std::uint64_t* u, double* theta,
                  double* w) {
  ::quorix::FormulaPairs<kIsaLanes>(count, n, u, theta, w);
}

}  // namespace quorix::detail::QUORIX_ISA_NAME
