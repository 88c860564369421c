// Library-internal: the generalised Gauss–Laguerre rules, weight
// x^alpha e^(-x) on [0, inf), alpha > -1: single nodes, the rule loop and the
// range of plain weights inside the double range (laguerre_family.cpp).
#ifndef QUORIX_LAGUERRE_FAMILY_HPP
#define QUORIX_LAGUERRE_FAMILY_HPP

#include <cstdint>

namespace quorix::detail::laguerre {

constexpr std::uint64_t kMinOrder = 1;

// Element i (0-based, nodes ascending) of the n-point rule: the node and
// its weight, plain or log.
struct Element {
  double x;
  double weight;
};

// Preconditions (unchecked): alpha > -1 finite, 1 <= n, i < n.
Element ElementOf(double alpha, std::uint64_t n, std::uint64_t i, bool log_weight);

// Elements [first, first + count) of the n-point rule into nodes[0..count)
// and w[0..count) (log weights if log_weights), shared among the library's
// threads; preconditions as ElementOf's and first + count <= n.
void FillElements(double alpha, std::uint64_t n, std::uint64_t first, std::uint64_t count, bool log_weights,
                  double* nodes, double* w);

// The first and the count of the elements, from the first whose plain
// weight is positive and finite to the last, by bisection on the index
// (O(log n) single elements), without the rule.
struct Range {
  std::uint64_t first;
  std::uint64_t count;
};
Range PlainWeightRange(double alpha, std::uint64_t n);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_FAMILY_HPP
