// Library-internal: the ratios of Bessel functions that Newton's method on
// J_nu and the value 1/(j J_{nu+1}(j)^2) at its zeros need, in
// double-double, from convergent continued fractions (bessel_ratios_dd.cpp).
#ifndef QUORIX_BESSEL_RATIOS_DD_HPP
#define QUORIX_BESSEL_RATIOS_DD_HPP

#include "special/double_double.hpp"

namespace quorix::bessel {

// J_nu(x) / J_{nu+1}(x) for nu > -1, x > 0, to a few units of 2^-106 of
// max(1, 2 (nu + 1) / x) absolute. The cost grows like x - nu.
DoubleDouble RatioToNextOrderDD(double nu, double x);

// H'(x)/H(x) = p + i q for the Hankel function H = J_nu + i Y_nu, x > 0.
// The cost grows like nu^2 / x and 1 / x^2.
struct HankelLogDerivative {
  DoubleDouble p;
  DoubleDouble q;
};
HankelLogDerivative HankelLogDerivativeDD(double nu, double x);

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_RATIOS_DD_HPP
