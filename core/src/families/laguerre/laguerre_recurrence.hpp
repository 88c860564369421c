// Library-internal: one zero of L_n^(alpha) and its Christoffel number by
// Newton's method on the three-term recurrence, O(n) per zero: the rules of
// low order and the few zeros at the ends of the spectrum where the phase
// expansion does not hold (laguerre_family.cpp).
#ifndef QUORIX_LAGUERRE_RECURRENCE_HPP
#define QUORIX_LAGUERRE_RECURRENCE_HPP

#include <cstdint>

namespace quorix::detail::laguerre {

// The zero with index j from the bottom (1 <= j <= n) and log w, w its
// Christoffel number for the weight x^alpha e^(-x), starting from the
// estimate `start` (which need not be close: a count of sign changes
// brackets the zero).
struct RecurrenceNode {
  double x;
  double log_weight;
};

RecurrenceNode RecurrenceZero(double alpha, std::uint64_t n, std::uint64_t j, double start);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_RECURRENCE_HPP
