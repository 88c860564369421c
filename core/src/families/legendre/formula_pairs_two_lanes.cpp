// Nodes of different orders on 2 lanes (see formula_pairs.hpp).
#include "families/legendre/formula_pairs_loop.hpp"

namespace quorix::detail {

void FormulaPairsTwoLanes(std::size_t count, const std::uint64_t* n, const std::uint64_t* u, double* theta,
                          double* w) {
  FormulaPairs<2>(count, n, u, theta, w);
}

}  // namespace quorix::detail
