// Library-internal: the Gauss–Hermite weight of a zero in its two forms,
// from the scaled weight w e^(x^2) that every region computes.
//
// - log w = log(w e^(x^2)) - x^2, never under- or overflowing.
// - plain w = e^(-x^2) (w e^(x^2)), with x^2 = hi + lo exact (an fma, and
//   the correction x_lo of the node where the region carries one):
//   e^(-hi) (1 - lo). exp(log w) would carry the rounding of log w ~ -x^2,
//   |log w| eps/2 relatively (some 350 ulps at the smallest normal
//   weights). Near underflow e^(-hi) = e^(-(hi - 600)) e^(-600), the
//   difference exact (Sterbenz) for hi <= 1200, beyond which every weight is
//   0 (the scaled weights are below 2): the product of the normal doubles e^(-(hi - 600)) and
//   (w e^(x^2)) (1 - lo) rounds once into the subnormals with the factor
//   e^(-600), so that a weight is 0 only where its value is below half the
//   smallest subnormal.
#ifndef QUORIX_HERMITE_WEIGHTS_HPP
#define QUORIX_HERMITE_WEIGHTS_HPP

#include <cmath>

#include "families/hermite/hermite_order.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::hermite {

// x^2 = hi + lo, exactly for x_lo = 0, and to about 2^-106 relatively
// otherwise ((x + x_lo)^2 = x^2 + 2 x x_lo + x_lo^2, the last term below).
inline DoubleDouble SquareOf(const Zero& zero) {
  const DoubleDouble square = TwoProd(zero.x, zero.x);
  return {square.hi, square.lo + 2.0 * zero.x * zero.x_lo};
}

inline double PlainWeight(const Zero& zero) {
  constexpr double kShift = 600.0;
  const DoubleDouble square = SquareOf(zero);
  // Beyond 2 kShift, e^(-hi) is below 10^-521 and the weight 0; answered
  // at once, since exp's path of underflow is slow and most nodes of a
  // large rule are there.
  if (square.hi > 2.0 * kShift) return 0.0;
  const double scaled = zero.scaled_weight * (1.0 - square.lo);
  if (square.hi <= 700.0) return std::exp(-square.hi) * scaled;
  static const double kExpMinusShift = std::exp(-kShift);
  return std::exp(-(square.hi - kShift)) * scaled * kExpMinusShift;
}

inline double LogWeight(const Zero& zero) {
  const DoubleDouble square = SquareOf(zero);
  return (std::log(zero.scaled_weight) - square.hi) - square.lo;
}

inline double WeightOf(const Zero& zero, bool log_weights) {
  return log_weights ? LogWeight(zero) : PlainWeight(zero);
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_WEIGHTS_HPP
