// Library-internal: batches of single nodes of Gauss–Legendre rules, each of
// its own order, defined in gl_pair.cpp beside GLPair; the formula's nodes
// run on vector lanes in the units of formula_pairs.hpp.
#ifndef QUORIX_GL_PAIRS_HPP
#define QUORIX_GL_PAIRS_HPP

#include <cstddef>
#include <cstdint>

#include "rules/fill_rule.hpp"

namespace quorix::detail {

// For i < count: theta[i] and w[i] are GLPair(n[i], k[i]), bit for bit, on
// whichever path. Nodes of tabulated orders and the first nodes of each
// half of a formula order (whose Bessel values come from tables) are
// computed one at a time; the others are gathered and evaluated several at
// a time. One thread, no parallel region. Preconditions (unchecked):
// 1 <= k[i] <= n[i] <= kMaxOrder. The gathered nodes run on the path that
// ResolvedPath gives for `path` (isa/paths.hpp).
void FillGLPairs(std::size_t count, const std::uint64_t* n, const std::uint64_t* k, double* theta, double* w,
                 FormulaPath path = FormulaPath::kBest);

}  // namespace quorix::detail

#endif  // QUORIX_GL_PAIRS_HPP
