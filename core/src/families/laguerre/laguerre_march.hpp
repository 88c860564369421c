// Library-internal: consecutive zeros of L_n^(alpha) by Taylor series of its
// differential equation, marched from a known point (laguerre_march.cpp):
// the ends of the spectrum, where the phase expansion does not hold, and the
// rules of low order.
#ifndef QUORIX_LAGUERRE_MARCH_HPP
#define QUORIX_LAGUERRE_MARCH_HPP

#include <cstdint>
#include <vector>

namespace quorix::detail::laguerre {

// A zero and |L'| there, up to a constant common to one march, as
// derivative 2^exponent with derivative in [1/2, 1): the exponent exact, so
// that ratios of derivatives far apart carry no rounding of their size.
// weight_shift is what the Christoffel number at the double x gains over
// c / (x L'(x)^2) there: x is the zero rounded, x* = x + d with
// d = -L(x)/L'(x), and the weight function x^alpha e^(-x) moves the weight
// of x* to x, while 1/(x L'^2) moves by -(1/x + 2 L''/L') d, L''/L' =
// (x - alpha - 1)/x at a zero (the equation): to first order in d the
// difference is d ((alpha + 1)/x - 1).
struct MarchedZero {
  double x;
  double derivative;
  int exponent;
  double weight_shift;
};

// The `count` lowest zeros, marched up from x = 0 where L_n^(alpha) and its
// derivative are known exactly: the derivatives are those of L / L(0).
std::vector<MarchedZero> ZerosFromOrigin(double alpha, std::uint64_t n, std::uint64_t count);

// The `count` zeros next to the zero `from` (a double close to a zero of
// L_n^(alpha)), above it if upward, else below; the march starts there with
// L = 0 and L' = 1, so the derivatives are |L'/L'(from)|.
std::vector<MarchedZero> ZerosFromZero(double alpha, std::uint64_t n, double from, std::uint64_t count,
                                       bool upward);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_MARCH_HPP
