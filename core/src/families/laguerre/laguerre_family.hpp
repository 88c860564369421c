// Library-internal: the generalised Gauss–Laguerre rules, weight
// x^alpha e^(-x) on [0, inf), alpha > -1: single nodes, the rule loop and the
// range of plain weights inside the double range (laguerre_family.cpp).
#ifndef QUORIX_LAGUERRE_FAMILY_HPP
#define QUORIX_LAGUERRE_FAMILY_HPP

#include <cstdint>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"

namespace quorix::detail::laguerre {

// The largest alpha served: above it a rule of a few hundred nodes has all
// its zeros near the turning points, which the march from the origin
// reaches only after some alpha log(alpha)/2 steps (5 ms at 10^4).
constexpr double kMaxAlpha = 1e4;

// The largest order served. The largest zero is near 4n + 2 alpha + 2, and
// the march towards it steps by fractions of the gap between zeros; from
// about n = 2^51 on that zero passes 2^53, where the doubles are spaced by 2
// or more and the gaps near it are below an ulp, so that the steps would
// not move x. Up to 2^51 every region has been checked (tests/cpp/
// laguerre_rule_test.cpp, the largest order at alpha from -0.9 to 10^4).
constexpr std::uint64_t kMaxOrder = std::uint64_t{1} << 51;

// Elements [first, first + count) of the n-point rule for alpha = p.alpha,
// nodes ascending, the weights plain or log, shared among the library's
// threads: the row's fill (family_table.hpp's FillFn; NodeForm::kCosine, the
// node x itself, is the only form, and there is one path).
void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          WeightForm weights, double* nodes, double* w, FormulaPath path);

// The elements from the first whose plain weight is positive and finite to
// the last, by bisection on the index (O(log n) single elements), without
// the rule.
ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_FAMILY_HPP
