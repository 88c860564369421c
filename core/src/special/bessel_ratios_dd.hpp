// Library-internal: the ratio of Bessel functions that Newton's method on
// J_nu needs and the value 1/(j J_{nu+1}(j)^2) at its zeros, in
// double-double, from the three-term recurrence (bessel_ratios_dd.cpp).
#ifndef QUORIX_BESSEL_RATIOS_DD_HPP
#define QUORIX_BESSEL_RATIOS_DD_HPP

#include "special/double_double.hpp"

namespace quorix::bessel {

// J_nu(x) / J_{nu+1}(x) for nu > -1, x > 0, to a few units of 2^-106 of
// max(1, 2 (nu + 1) / x) absolute. The cost grows like x - nu.
DoubleDouble RatioToNextOrderDD(double nu, double x);

// J_nu(x) / J_{nu+1}(x) as above, the same bits, and v(x) = 1/(x J_{nu+1}(x)^2)
// to some units of 2^-100 relative, for nu > -1 and x near a zero of J_nu
// (where J_{nu+1} does not vanish). The cost grows like x
// (the recurrence from beyond x down to an order below 1/2).
struct RatioAndScale {
  DoubleDouble ratio;
  DoubleDouble v;
};
RatioAndScale RatioAndScaleDD(double nu, double x);

// Whether RatioAndScaleDD costs less at (nu, x) than RatioToNextOrderDD,
// the recurrence down to mu = nu - floor(nu + 1/2) and the Hankel fraction
// there: at the first zeros of the orders up to about 150.
bool NeumannSumIsCheaper(double nu, double x);

// H'(x)/H(x) = p + i q for the Hankel function H = J_nu + i Y_nu, x > 0.
// The cost grows like nu^2 / x and 1 / x^2.
struct HankelLogDerivative {
  DoubleDouble p;
  DoubleDouble q;
};
HankelLogDerivative HankelLogDerivativeDD(double nu, double x);

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_RATIOS_DD_HPP
