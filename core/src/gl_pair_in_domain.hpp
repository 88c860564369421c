// Library-internal entries to the single-node computation.
#ifndef QUORIX_GL_PAIR_IN_DOMAIN_HPP
#define QUORIX_GL_PAIR_IN_DOMAIN_HPP

#include <cstdint>

#include "quorix/quorix.hpp"

namespace quorix::detail {

// GLPair without its argument check, for callers that guarantee
// 1 <= k <= n < 2^53 (the whole-rule loops).
QuadPair GLPairInDomain(std::uint64_t n, std::uint64_t k);

// Writes element i = 0..n-1 of the n-point rule, for n < 2^53: x[i] and w[i]
// are cos(theta) and the weight of GLPair(n, n - i), in one OpenMP loop with
// a static schedule. Defined beside the formula, which it inlines.
void FillRule(std::uint64_t n, double* x, double* w);

}  // namespace quorix::detail

#endif  // QUORIX_GL_PAIR_IN_DOMAIN_HPP
