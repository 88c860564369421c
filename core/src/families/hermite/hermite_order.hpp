// Library-internal: what every zero of the n-point Gauss–Hermite rule
// shares, and the exact arithmetic its formulas lean on.
//
// The orthonormal Hermite function phi_n(x) = H_n(x) e^(-x^2/2) / (2^n n! sqrt(pi))^(1/2)
// solves phi'' + (nu - x^2) phi = 0 with nu = 2n + 1; the n zeros of H_n are
// the nodes. The rule is symmetric: its zeros are counted from the top,
// k = 1 the largest, and zero k and zero n + 1 - k are mirror images.
#ifndef QUORIX_HERMITE_ORDER_HPP
#define QUORIX_HERMITE_ORDER_HPP

#include <cmath>
#include <cstdint>

#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::hermite {

// The zeros of the march from the turning point (hermite_edge.hpp), and
// the orders below which every zero comes from the recurrence instead
// (hermite_recurrence.hpp): below 2 kEdgeZeros + 2 a rule has no zero of
// the bulk under its edge to start the march from.
constexpr std::uint64_t kEdgeZeros = 30;
constexpr std::uint64_t kMaxRecurrenceOrder = 2 * kEdgeZeros + 2;

// The nodes with x^2 below this have plain weights that can be normal
// doubles (e^(-708.4) is the least normal, and the scaled weights are below
// 2); the bulk and the edge carry them beyond double precision
// (hermite_bulk.hpp, hermite_edge.hpp), so that e^(-x^2) is right to the
// ulp.
constexpr double kWideLimit = 710.0;

// A zero as the regions compute it: the node x, to about 2^-53 relatively,
// with a correction x_lo where the region carries it (x + x_lo is then
// nearer the exact zero than x; 0 elsewhere), and the scaled weight
// w e^(x^2), which stays in the double range for every order.
struct Zero {
  double x;
  double x_lo;
  double scaled_weight;
};

// nu = 2n + 1 (exact for n < 2^52) and its square root in two parts,
// sqrt(nu) = root_hi + root_lo to about 2^-105 relatively: the node
// sqrt(nu) t then rounds once rather than twice.
struct Order {
  std::uint64_t n;
  double nu;
  double root_hi;
  double root_lo;
};

inline Order OrderOf(std::uint64_t n) {
  const double nu = 2.0 * static_cast<double>(n) + 1.0;
  const double hi = std::sqrt(nu);
  const DoubleDouble square = TwoProd(hi, hi);
  return {n, nu, hi, ((nu - square.hi) - square.lo) / (2.0 * hi)};
}

// sqrt(nu) t, from the two parts of the root.
inline double ScaledByRoot(const Order& order, double t) { return order.root_hi * t + order.root_lo * t; }

// hi + lo - multiple pi with multiple pi in two parts (kPi + kPiLow): the
// phase targets of the zeros are exact multiples of pi/4 up to n pi/2,
// and rounding the target alone would move a zero by about an ulp.
inline double MinusMultipleOfPi(DoubleDouble value, double multiple) {
  const DoubleDouble target = TwoProd(multiple, kPi);
  return ((value.hi - target.hi) + (value.lo - target.lo)) - multiple * kPiLow;
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_ORDER_HPP
