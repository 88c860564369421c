// Library-internal: the loop of formula_pairs.hpp for W lanes, included by
// formula_pairs_kernel.cpp, which the build compiles once per instruction set
// with its own flags. Internal linkage throughout, like node_formula.hpp, for
// the same reason.
//
// W consecutive nodes are one evaluation of the formula on W lanes, each
// lane with the scale of its own order: v = 1/(n + 1/2), v^2 and 2v formed
// on the lanes by the operations that form one order's scale. A tail
// shorter than W is evaluated one node at a time, by the same template with
// V = double, which is also what GLPair evaluates.
#ifndef QUORIX_FORMULA_PAIRS_LOOP_HPP
#define QUORIX_FORMULA_PAIRS_LOOP_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "families/legendre/formula_pairs.hpp"
#include "families/legendre/node_formula.hpp"
#include "isa/lanes.hpp"

namespace quorix {
namespace {

// An unsigned integer below 2^53 as the double of the same value, exactly.
// (Through the signed type, whose conversion is one instruction where the
// unsigned one is not, before AVX-512DQ.)
inline double ExactDouble(std::uint64_t i) { return static_cast<double>(static_cast<std::int64_t>(i)); }

template <unsigned W>
void FormulaPairs(std::size_t count, const std::uint64_t* n, const std::uint64_t* u, double* theta,
                  double* w) {
  using V = Lanes<W>;
  static_assert(sizeof(V) == W * sizeof(double), "a vector of W doubles");
  std::size_t i = 0;
  for (; count - i >= W; i += W) {
    V order;
    V unit;
    for (unsigned l = 0; l < W; ++l) {
      order[l] = ExactDouble(n[i + l]);
      unit[l] = ExactDouble(u[i + l]);
    }
    // f = k + -0.25 as for one node.
    const V f = unit + -0.25;
    const Node<V> node = NodeAtBesselZero(ScaleOfOrderValue(order), ZeroOfJ0(f), J1SquaredAtZero(f));
    std::memcpy(theta + i, &node.theta, sizeof node.theta);
    std::memcpy(w + i, &node.weight, sizeof node.weight);
  }
  for (; i < count; ++i) {
    const Node<double> node = FormulaNode(ScaleOfOrder(n[i]), u[i]);
    theta[i] = node.theta;
    w[i] = node.weight;
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_FORMULA_PAIRS_LOOP_HPP
