// Library-internal: the zeros of the Gauss–Hermite rules of low order,
// n <= kMaxRecurrenceOrder, by Newton's method on the three-term recurrence
// of the monic Hermite polynomials h_n = 2^(-n) H_n,
//
//   h_0 = 1,  h_1 = x,  h_(j+1) = x h_j - (j/2) h_(j-1),  h_n' = n h_(n-1),
//
// whose coefficients are exact doubles, with the Christoffel numbers
//
//   w = sqrt(pi) (n - 1)! / (2^(n-1) n h_(n-1)(x)^2)
//
// (Szegő, Orthogonal Polynomials, 15.3.6, in the monic normalisation). Such
// a rule has too few zeros for one of the bulk below its edge to start the
// march from; O(n) per zero, at most kMaxRecurrenceOrder zeros, whose
// |x| < 12 keeps h_n far inside the double range.
//
// Newton's steps run in doubles; at the zero they leave, one evaluation in
// double-double gives the node's correction x_lo (the next step) and the
// weight to a few units of 2^-106: in doubles the recurrence locates the
// zero only to the rounding of its terms, an ulp or so, which e^(-x^2)
// would make 2 x^2 ulps of the weight, and its sum for h_(n-1) carries
// about n/2 roundings.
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

// h_n(x) and h_(n-1)(x), in doubles or double-double (T = DoubleDouble).
template <class T>
struct MonicValues {
  T value;
  T below;
};

inline MonicValues<double> MonicRecurrence(double x, std::uint64_t n) {
  double below = 1.0;
  double current = x;
  for (std::uint64_t j = 1; j < n; ++j) {
    const double next = x * current - 0.5 * static_cast<double>(j) * below;
    below = current;
    current = next;
  }
  return {current, below};
}

inline MonicValues<DoubleDouble> MonicRecurrenceInTwoParts(double x, std::uint64_t n) {
  DoubleDouble below{1.0, 0.0};
  DoubleDouble current{x, 0.0};
  for (std::uint64_t j = 1; j < n; ++j) {
    const DoubleDouble next = Sub(Mul(current, x), Mul(below, 0.5 * static_cast<double>(j)));
    below = current;
    current = next;
  }
  return {current, below};
}

// sqrt(pi) (n - 1)! / 2^(n-1) in double-double: the square root by one
// Newton step from the double's, the factorial as products by j/2.
inline DoubleDouble WeightFactor(std::uint64_t n) {
  const double root = std::sqrt(kPi);
  const DoubleDouble square = TwoProd(root, root);
  DoubleDouble factor = FastTwoSum(root, (((kPi - square.hi) - square.lo) + kPiLow) / (2.0 * root));
  for (std::uint64_t j = 1; j < n; ++j) factor = Mul(factor, 0.5 * static_cast<double>(j));
  return factor;
}

// The zero from Newton's method started at `start`, in two parts, and its
// scaled weight w e^(x^2). The weight is not formed from h_(n-1) at the
// double x, which would carry the node's error to first order, but from
// the derivative of the Hermite function phi_n = c e^(-x^2/2) h_n, which is
// stationary at a zero (phi_n'' = (x^2 - nu) phi_n = 0 there):
// phi_n' = c e^(-x^2/2) (h_n' - x h_n), so that at the exact zero x_e
//
//   w = 2 e^(-x_e^2) / phi_n'(x_e)^2 ~ e^(-x_e^2) e^(x^2) sqrt(pi) (n - 1)! n / (2^(n-1) (n h_(n-1) - x
//   h_n)^2)
//
// at the double x near it, to second order; e^(x^2) from x^2 = hi + lo
// exactly. The node's correction is the next Newton step.
inline Zero RecurrenceZero(std::uint64_t n, double start) {
  const auto order = static_cast<double>(n);
  double x = start;
  for (int step = 0; step < kRecurrenceNewtonSteps; ++step) {
    const MonicValues<double> v = MonicRecurrence(x, n);
    x = x - v.value / (order * v.below);
  }
  const MonicValues<DoubleDouble> v = MonicRecurrenceInTwoParts(x, n);
  const DoubleDouble slope = Sub(Mul(v.below, order), Mul(v.value, x));
  const DoubleDouble weight = Div(Mul(WeightFactor(n), order), Mul(slope, slope));
  const DoubleDouble square = TwoProd(x, x);
  const double scaled = Nearest(weight) * std::exp(square.hi) * (1.0 + square.lo);
  const DoubleDouble node = FastTwoSum(x, x == 0.0 ? 0.0 : -v.value.hi / slope.hi);
  return {node.hi, node.lo, scaled};
}

// The k-th zero from the top of a rule of low order, k <= (n + 1)/2: from
// the bulk formula's start (which near the top is rough, but close enough
// for Newton's method on the recurrence), or from 0 at the centre of an odd
// rule, where h_n(0) = 0 exactly and Newton's steps stay.
inline Zero RecurrenceZeroFromTop(const Order& order, std::uint64_t k) {
  if (2 * k - 1 == order.n) return RecurrenceZero(order.n, 0.0);
  return RecurrenceZero(order.n, BulkFromTop(order, k).x);
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_RECURRENCE_HPP
