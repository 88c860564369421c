// v = 1/(j J_{nu+1}(j)^2) at the first zero of J_nu for -1 < nu < -1/4.
//
// As nu -> -1 the first zero tends to 0 like 2 sqrt(nu + 1), and the
// continued fraction of H'/H (bessel_ratios_dd.cpp) needs a number of
// terms growing like 1/j^2. Here j < 2.01, where the power series
// (DLMF 10.2.2) of J_t, t = nu + 1 in (0, 3/4),
//   J_t(x) = (x/2)^t / Gamma(1 + t) F(y),
//   F(y) = sum_{m >= 0} (-y)^m / (m! (1 + t)_m),  y = x^2 / 4,
// converges fast and without cancellation (its terms fall below
// y^m / (m!)^2, and F > 1 - y/(1 + t) > 0.4), so
//   v = 1 / (j (j/2)^(2t) (F(y) / Gamma(1 + t))^2).
// Every factor is formed in double-double at the double-double zero,
// since v changes like j^-(1 + 2t): the rounding of j alone would cost an
// ulp. 1/Gamma(1 + t) is its Taylor polynomial (the coefficients of
// 1/Gamma(z), DLMF 5.7.1, generated with their reach, bessel_zeros.inc);
// (j/2)^(2t) = exp(w), w = 2t log(j/2), with |w| < 0.4 (w is about
// t log t), by the Taylor series of exp. log(j/2) is a double: its
// rounding, times 2t, is below 0.3 ulp of v. The cost is constant, some
// 100 double-double operations.
#include "special/bessel_power_series_dd.hpp"

#include <cmath>

#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

// Terms of F: the next, y^16 / (16!)^2, is below 10^-26 for y < 1.01.
constexpr int kSeriesTerms = 16;
// Terms of exp(w): the next, 0.4^18 / 18!, is below 10^-22.
constexpr int kExpTerms = 18;

constexpr DoubleDouble kOne{1.0, 0.0};

// F(y) = sum_m (-y)^m / (m! (1 + t)_m).
DoubleDouble PowerSeriesFactor(DoubleDouble t, DoubleDouble y) {
  DoubleDouble sum = kOne;
  DoubleDouble term = kOne;
  for (int m = 1; m < kSeriesTerms; ++m) {
    const double md = static_cast<double>(m);
    term = Negate(Div(Mul(term, y), Mul(Add(t, md), md)));
    sum = Add(sum, term);
  }
  return sum;
}

// exp(w) for |w| < 0.4: 1 + w (1 + w/2 (1 + w/3 (...))).
DoubleDouble SmallExp(DoubleDouble w) {
  DoubleDouble acc = kOne;
  for (int n = kExpTerms; n >= 1; --n)
    acc = Add(Div(Mul(acc, w), DoubleDouble{static_cast<double>(n), 0.0}), 1.0);
  return acc;
}

}  // namespace

// Highest degree first.
DoubleDouble ReciprocalGammaOnePlus(DoubleDouble t) {
  DoubleDouble acc{kReciprocalGammaTaylor[0], kReciprocalGammaTaylor[1]};
  for (int i = 1; i < kReciprocalGammaTerms; ++i) {
    acc = Add(Mul(acc, t), DoubleDouble{kReciprocalGammaTaylor[2 * i], kReciprocalGammaTaylor[2 * i + 1]});
  }
  return acc;
}

double InverseJJSquaredFromSeries(double nu, DoubleDouble j) {
  const DoubleDouble t = TwoSum(nu, 1.0);
  const DoubleDouble y = MulPowerOfTwo(Mul(j, j), 0.25);
  const DoubleDouble amplitude = Mul(ReciprocalGammaOnePlus(t), PowerSeriesFactor(t, y));  // J_t / (j/2)^t
  const double log_half_j = std::log(0.5 * j.hi) + j.lo / j.hi;
  const DoubleDouble power = SmallExp(Mul(t, 2.0 * log_half_j));  // (j/2)^(2t)
  return Nearest(Div(kOne, Mul(Mul(j, power), Mul(amplitude, amplitude))));
}

}  // namespace quorix::bessel
