// Library-internal: the loop of a whole rule, defined in gl_pair.cpp beside
// the formula so that the per-node code inlines into it.
#ifndef QUORIX_FILL_RULE_HPP
#define QUORIX_FILL_RULE_HPP

#include <cstdint>

namespace quorix::detail {

// Writes element i = 0..n-1 of the n-point rule, for n < 2^53: x[i] and w[i]
// are cos(theta) and the weight of GLPair(n, n - i), in one OpenMP loop with
// a static schedule. Defined beside the formula, which it inlines.
void FillRule(std::uint64_t n, double* x, double* w);

}  // namespace quorix::detail

#endif  // QUORIX_FILL_RULE_HPP
