// Library-internal: the formula for nodes of different orders above 100,
// several at a time on vector lanes with one order per lane
// (formula_pairs_loop.hpp), compiled once per instruction set like the
// rule loop of formula_units.hpp. Batches of single nodes (gl_pairs.hpp)
// gather their formula nodes for it.
#ifndef QUORIX_FORMULA_PAIRS_HPP
#define QUORIX_FORMULA_PAIRS_HPP

#include <cstddef>
#include <cstdint>

#include "isa/kernel_table.hpp"

namespace quorix::detail {

// For i < count: node u[i] of the rule of order n[i] by the formula, its
// angle to theta[i] and its weight to w[i], the same doubles as GLPair(n[i],
// u[i]). Preconditions (unchecked): 100 < n[i] <= kMaxOrder and
// kFirstSeriesZero < u[i] <= (n[i] + 1)/2, the units whose Bessel values
// both come from their series, the same code for every index.
using FormulaPairsKernel = void(std::size_t count, const std::uint64_t* n, const std::uint64_t* u,
                                double* theta, double* w);
using FormulaPairsFn = FormulaPairsKernel*;

// One copy per instruction set (formula_pairs_kernel.cpp), as for the rule
// loop (formula_units.hpp).
QUORIX_DECLARE_KERNEL_COPIES(FormulaPairsKernel, FormulaPairs)

}  // namespace quorix::detail

#endif  // QUORIX_FORMULA_PAIRS_HPP
