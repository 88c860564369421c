// Library-internal: 1/(j J_{nu+1}(j)^2) at the first zero j of J_nu for the
// orders near -1, from the power series of J_{nu+1} in double-double
// (bessel_power_series_dd.cpp).
#ifndef QUORIX_BESSEL_POWER_SERIES_DD_HPP
#define QUORIX_BESSEL_POWER_SERIES_DD_HPP

#include "special/double_double.hpp"

namespace quorix::bessel {

// The orders whose first zero takes its v from the power series: -1 < nu <
// this, where that zero is below 2.01 (j_{-1/4,1} = 2.0063) and so
// j^2/4 is near 1 at most.
inline constexpr double kPowerSeriesOrderBelow = -0.25;

// 1/Gamma(1 + t) from its Taylor polynomial (bessel_zeros.inc), within
// 2^-64 for |t| <= 3/4.
DoubleDouble ReciprocalGammaOnePlus(DoubleDouble t);

// v = 1/(j J_{nu+1}(j)^2) at the first zero j of J_nu, -1 < nu <
// kPowerSeriesOrderBelow, within about an ulp, in constant time.
double InverseJJSquaredFromSeries(double nu, DoubleDouble j);

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_POWER_SERIES_DD_HPP
