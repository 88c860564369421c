// The ratio J_nu / J_{nu+1} and the logarithmic derivative of the Hankel
// function in double-double.
//
// J_nu / J_{nu+1}: the three-term recurrence J_{m-1} + J_{m+1} = (2m / x) J_m
// (DLMF 10.6.1) run downwards from an order beyond x, where J is the
// recurrence's minimal solution and the backward direction is stable
// (Gautschi, SIAM Review 9 (1967)): Miller's form, values g_m proportional
// to J_{nu+m} from g = 0 and 1 at the deepest orders, without a division
// per step (the ratios q_m = g_m / g_{m-1} are the continued fraction
// q_m = 1 / (2 (nu + m) / x - q_{m+1}) of DLMF 10.10.1, started at 0, and
// obey the same rounding: each step is a double-double product and a
// difference, a shorter chain of dependent operations than a quotient's). An
// error in q_m
// reaches J_nu / J_{nu+1} multiplied by (J_{nu+m-1} / J_{nu+1})^2: of order
// one while the order is below x, so every step there is taken in
// double-double, and decaying like the square of an Airy function beyond:
// the depth passes x by 12 x^(1/3) + 40 orders, where that square is below
// 10^-32 (Ai(z)^2 ~ exp(-(4/3) z^(3/2)) at z = 2^(1/3) d / x^(1/3) for d
// orders past x).
//
// H'/H: the continued fraction of Steed's method (as described by Thompson
// and Barnett, J. Comput. Phys. 64 (1986)),
//   H'/H = -1/(2x) + i + (i/x) a_1/(b_1 + a_2/(b_2 + ...)),
//   a_m = (m - 1/2)^2 - nu^2,  b_m = 2 (x + m i),
// evaluated from its tail. Its terms settle once m exceeds about nu^2 / x,
// and converge slowly for small x; the depth is that of the double version
// (real_order_bessel_zeros.cpp) with half as much again: the callers need
// Im(H'/H) to about 2^-60 relative, and double-double arithmetic keeps
// the rounding of the long fraction below that.
#include "special/bessel_ratios_dd.hpp"

#include <cmath>

#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

// The values of the downward recurrence grow by up to 10^300 beyond x for
// the smallest zeros (J_{m}(x) ~ (x/2)^m / m! at x near 0): both are scaled
// by a power of two, exactly, when they pass this.
constexpr double kRescaleAbove = 0x1p500;

}  // namespace

DoubleDouble RatioToNextOrderDD(double nu, double x) {
  const double depth = std::floor(std::fmax(0.0, x - nu) + 12.0 * std::cbrt(x) + 40.0);
  const DoubleDouble two_over_x = Div(DoubleDouble{2.0, 0.0}, DoubleDouble{x, 0.0});
  // g_m proportional to J_{nu+m}, from g_{depth+1} = 0, g_depth = 1.
  DoubleDouble upper{0.0, 0.0};  // g_{m+1}
  DoubleDouble lower{1.0, 0.0};  // g_m
  for (double m = depth; m >= 2.0; m -= 1.0) {
    const DoubleDouble next = Sub(Mul(Mul(TwoSum(nu, m), two_over_x), lower), upper);
    upper = lower;
    lower = next;
    if (std::fabs(lower.hi) > kRescaleAbove) {
      upper = MulPowerOfTwo(upper, 1.0 / kRescaleAbove);
      lower = MulPowerOfTwo(lower, 1.0 / kRescaleAbove);
    }
  }
  // J_nu / J_{nu+1} = 2 (nu + 1) / x - J_{nu+2} / J_{nu+1}.
  return Sub(Mul(TwoSum(nu, 1.0), two_over_x), Div(upper, lower));
}

HankelLogDerivative HankelLogDerivativeDD(double nu, double x) {
  const double depth = std::floor(1.5 * (40.0 + 2.0 * nu * nu / x + 200.0 / (x * x)));
  const DoubleDouble nu_squared = TwoProd(nu, nu);
  const double two_x = 2.0 * x;
  DoubleDouble re{0.0, 0.0};
  DoubleDouble im{0.0, 0.0};
  for (double m = depth; m >= 1.0; m -= 1.0) {
    // a / d with d = (2x + re) + i (2m + im): a conj(d) / |d|^2.
    const double half_odd = m - 0.5;
    const DoubleDouble a = Sub(DoubleDouble{half_odd * half_odd, 0.0}, nu_squared);
    const DoubleDouble d_re = Add(re, two_x);
    const DoubleDouble d_im = Add(im, 2.0 * m);
    const DoubleDouble scale = Div(a, Add(Mul(d_re, d_re), Mul(d_im, d_im)));
    re = Mul(scale, d_re);
    im = Negate(Mul(scale, d_im));
  }
  // (i/x)(re + i im) = -im/x + i re/x.
  const DoubleDouble x_dd{x, 0.0};
  return {Sub(Div(DoubleDouble{-0.5, 0.0}, x_dd), Div(im, x_dd)), Add(Div(re, x_dd), 1.0)};
}

}  // namespace quorix::bessel
