// Library-internal: the zeros of the Gauss–Hermite rules of low order,
// n <= kMaxRecurrenceOrder, by Newton's method on the three-term recurrence
// of the orthonormal Hermite functions,
//
//   phi_0 = pi^(-1/4) e^(-x^2/2),
//   phi_(j+1) = sqrt(2/(j + 1)) x phi_j - sqrt(j/(j + 1)) phi_(j-1),
//   phi_n' = sqrt(2n) phi_(n-1) - x phi_n,
//
// with the scaled weight w e^(x^2) = 2 / phi_n'^2 (the Christoffel number
// 2 e^(-x^2) / phi_n'^2, from the Christoffel–Darboux sum at a zero). Such a rule has
// too few zeros for one of the bulk below its edge to start the march from;
// O(n) per zero, at most 42 zeros.
#ifndef QUORIX_HERMITE_RECURRENCE_HPP
#define QUORIX_HERMITE_RECURRENCE_HPP

#include <cmath>
#include <cstdint>

#include "families/hermite/hermite_bulk.hpp"
#include "families/hermite/hermite_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::hermite {

constexpr int kRecurrenceNewtonSteps = 6;

// phi_n(x) and phi_(n-1)(x). e^(-x^2/2) is taken with x^2 exact as hi + lo,
// so that it cancels the e^(-x^2) of the plain weight to the ulp.
struct RecurrenceValues {
  double value;
  double below;
};

inline RecurrenceValues Recurrence(double x, std::uint64_t n) {
  const DoubleDouble square = TwoProd(x, x);
  double previous = 0.0;
  double current = std::pow(kPi, -0.25) * std::exp(-0.5 * square.hi) * (1.0 - 0.5 * square.lo);
  for (std::uint64_t j = 0; j < n; ++j) {
    const auto next_index = static_cast<double>(j + 1);
    const double next =
        std::sqrt(2.0 / next_index) * x * current - std::sqrt(static_cast<double>(j) / next_index) * previous;
    previous = current;
    current = next;
  }
  return {current, previous};
}

// The zero from Newton's method started at `start`, and its scaled weight.
// phi_n' = sqrt(2n) phi_(n-1) - x phi_n is stationary at a zero
// (phi_n'' = (x^2 - nu) phi_n = 0 there), so the weight does not inherit
// the node's error.
inline Zero RecurrenceZero(std::uint64_t n, double start) {
  const double root_2n = std::sqrt(2.0 * static_cast<double>(n));
  double x = start;
  for (int step = 0; step < kRecurrenceNewtonSteps; ++step) {
    const RecurrenceValues v = Recurrence(x, n);
    x = x - v.value / (root_2n * v.below);
  }
  const RecurrenceValues v = Recurrence(x, n);
  const double slope = root_2n * v.below - x * v.value;
  return {x, -v.value / slope, 2.0 / (slope * slope)};
}

// The k-th zero from the top of a rule of low order, k <= (n + 1)/2: from
// the bulk formula's start (which near the top is rough, but close enough
// for Newton's method on the recurrence), or from 0 at the centre of an odd
// rule, where phi_n(0) = 0 exactly and Newton's steps stay.
inline Zero RecurrenceZeroFromTop(const Order& order, std::uint64_t k) {
  if (2 * k - 1 == order.n) return RecurrenceZero(order.n, 0.0);
  return RecurrenceZero(order.n, BulkFromTop(order, k).x);
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_RECURRENCE_HPP
