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
// The zero is x + x_lo: x is it rounded, x_lo = d = -L(x)/L'(x) from the
// march's double-double state at x. weight_shift is what the Christoffel
// number c / (x* L'(x*)^2) of the exact zero x* = x + d gains over
// c / (x L'(x)^2) at the double: -(1/x + 2 L''/L') d to first order in d,
// with L''/L' = (x - alpha - 1)/x at a zero (the equation), so
// d ((2 alpha + 1)/x - 2).
struct MarchedZero {
  double x;
  double x_lo;
  double derivative;
  int exponent;
  double weight_shift;
};

// A point in (0, x_1) where the series of L_n^(alpha) about 0 cancels
// nothing: a quarter of a lower bound of the first zero.
double BelowFirstZero(double alpha, std::uint64_t n);

// Where the oscillation of u = e^(-x/2) x^((alpha+1)/2) L_n^(alpha) begins
// (0 for alpha <= 1): below it u'' = -Q u with Q < 0, so u, rising from
// u(0) = 0, is convex and has no zero there; a lower bound of x_1.
double LowerTurningPoint(double alpha, std::uint64_t n);

// The `count` lowest zeros, marched up from x = 0 where L_n^(alpha) and its
// derivative are known exactly: the derivatives are those of L / L(0).
std::vector<MarchedZero> ZerosFromOrigin(double alpha, std::uint64_t n, std::uint64_t count);

// The `count` zeros next to the zero from + from_lo of L_n^(alpha) (from
// its double), above it if upward, else below; the march starts at the
// double `from` with the values there of the solution whose derivative is 1
// at the zero, so the derivatives are |L'/L'(from + from_lo)|.
std::vector<MarchedZero> ZerosFromZero(double alpha, std::uint64_t n, double from, double from_lo,
                                       std::uint64_t count, bool upward);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_MARCH_HPP
