// Library-internal: the loop that computes the nodes of orders above 100
// for whole rules and slices, once per pair of mirror images, several nodes
// at a time (formula_units_loop.hpp), compiled once per instruction set.
#ifndef QUORIX_FORMULA_UNITS_HPP
#define QUORIX_FORMULA_UNITS_HPP

#include <cstdint>

#include "families/legendre/node_formula.hpp"
#include "isa/kernel_table.hpp"
#include "rules/fill_rule.hpp"

namespace quorix::detail {

// Elements [first, first + count) of the n-point rule, n > 100, written to
// nodes[0..count) and w[0..count).
//
// The loop runs over units: unit u (1 <= u <= (n + 1)/2) is node u of the
// formula, and it serves up to two elements of the rule, its mirror images:
//   - on the left, element u - 1, which is node n + 1 - u: angle
//     pi - theta_u, weight w_u (only for u <= n/2; for odd n the middle unit
//     is its own mirror image and has no left element);
//   - on the right, element n - u, which is node u itself.
// One evaluation of the formula serves both where both lie in the slice.
struct FormulaSlice {
  std::uint64_t n;
  std::uint64_t first;
  Scale scale;
  double* nodes;
  double* w;
};

// Computes units [begin, end), all >= 1 and <= (n + 1)/2, and writes their
// left elements if `left` and their right ones if `right`, each of which
// must lie in the slice. The same doubles as GLPair for every element.
using FormulaUnitsKernel = void(NodeForm form, const FormulaSlice& slice, std::uint64_t begin,
                                std::uint64_t end, bool left, bool right);
using FormulaUnitsFn = FormulaUnitsKernel*;

// One copy per instruction set (formula_units_kernel.cpp): two_lanes (SSE2
// on x86-64, the vector extension's generic code elsewhere), avx2, avx512.
QUORIX_DECLARE_KERNEL_COPIES(FormulaUnitsKernel, FormulaUnits)

}  // namespace quorix::detail

#endif  // QUORIX_FORMULA_UNITS_HPP
